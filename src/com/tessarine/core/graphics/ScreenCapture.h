#ifndef COM_TESSARINE_CORE_GRAPHICS_SCREENCAPTURE_H
#define COM_TESSARINE_CORE_GRAPHICS_SCREENCAPTURE_H

#include <functional>

#include "com/tessarine/core/Image.h"

/*!
 @header ScreenCapture
 What is on screen as an Image: the OpenGL ES picture of the default
 framebuffer alone, or with the platform's root view (the native views
 drawn over the GL view) composited on top; at once, or on a later pass of
 the main loop with a callback. Failures are answers: without a GL context
 or a drawable the image has no pixels. Main thread only, except where a
 function says otherwise.
*/

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*! Receives a captured image. */
typedef std::function<void(const SPImage&)> CaptureCallback;

/*!
 The default framebuffer's pixels, the top row first, as raw RGBA. The
 framebuffer bound before stays bound. An image without pixels when the
 application has no GL context or its drawable is empty.
*/
SPImage captureScreen();

/*! captureScreen with the root view (captured at once) composited over it. */
SPImage captureScreenAndView();

/*! On a later pass of the main loop, captureScreen, then callback with the image. */
void captureScreenAsync(const CaptureCallback& callback);

/*!
 On a later pass of the main loop, captureScreen; then, once the platform
 has rendered the root view (later still), the view composited over it,
 and callback with the result.
*/
void captureScreenAsyncWithView(const CaptureCallback& callback);

/*!
 Composites view over screen, in place, over the pixels both have (both
 RGBA): with a = the view's alpha / 255, each colour becomes
 ⌊a × view + (1 − a) × screen⌋ and alpha the sum of both alphas, each at
 most 255. Nothing happens when either image has no pixels or no alpha.
*/
void compositeViewOverScreen(const SPImage& view, const SPImage& screen);

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
