#include "com/tessarine/service/js/WebKitTexture.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

WebKitTexture::ScaleMode WebKitTexture::defaultScaleMode = WebKitTexture::SCALE_NONE;

void WebKitTexture::setDefaultScaleMode(ScaleMode mode) {
    defaultScaleMode = mode;
}

WebKitTexture::ScaleMode WebKitTexture::getDefaultScaleMode() {
    return defaultScaleMode;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
