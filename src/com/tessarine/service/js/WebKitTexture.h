#ifndef COM_TESSARINE_SERVICE_JS_WEBKITTEXTURE_H
#define COM_TESSARINE_SERVICE_JS_WEBKITTEXTURE_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class WebKitTexture
 The native node behind images and canvases. For now only the default scale
 mode that every new image and canvas node starts with; the script service
 sets it from its configuration. Main thread only.
*/
class WebKitTexture {
public:
    /*! How a node's picture fits its box. */
    enum ScaleMode : int32 { SCALE_FILL = 0, SCALE_ASPECT_FIT = 1, SCALE_ASPECT_FILL = 2, SCALE_NONE = 3 };

    /*! The scale mode of nodes made from now on; SCALE_NONE until set. */
    static void setDefaultScaleMode(ScaleMode mode);
    static ScaleMode getDefaultScaleMode();

private:
    static ScaleMode defaultScaleMode;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
