#ifndef COM_TESSARINE_CORE_UTIL_APPLICATIONVIEWCAPTURE_H
#define COM_TESSARINE_CORE_UTIL_APPLICATIONVIEWCAPTURE_H

#include <boost/function.hpp>

#include "com/tessarine/core/Image.h"

/*!
 @header ApplicationViewCapture
 The application's root view rendered into an RGBA Image: what the platform
 draws over the GL view (dialogs, web views, banners), for screen captures
 to composite over the GL picture. Rendering happens on the main thread
 only; the platform supplies these functions.
*/

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 The root view as an image. On the main thread it renders at once; on any
 other thread it waits while the main thread renders (it must not be called
 from a thread the main thread is waiting for). An image without pixels
 when there is nothing to render, or when the main loop has finished for
 good and cannot render any more.
*/
SPImage captureApplicationView();

/*!
 Renders the root view on a later pass of the main loop (never inside this
 call, from any thread) and hands the image to callback there; an empty
 callback renders nothing.
*/
void captureApplicationViewAsync(const boost::function1<void, const SPImage&>& callback);

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
