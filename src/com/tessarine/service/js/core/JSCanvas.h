#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSCANVAS_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSCANVAS_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSCanvas
 The script class of the canvas element. For now only its two WebGL
 settings, which the script service hands on: the WebGL screen-canvas mode
 and whether "webgl" contexts may be made. Main thread only.
*/
class JSCanvas {
public:
    /*! The WebGL screen-canvas mode; 0 until set. */
    static void setWebGLScreenCanvasMode(int32 mode);
    static int32 getWebGLScreenCanvasMode();

    /*! Whether getContext may make "webgl" contexts; true until set. */
    static void setWebGLEnabled(bool enabled);
    static bool isWebGLEnabled();

private:
    static int32 webGLScreenCanvasMode;
    static bool webGLEnabled;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
