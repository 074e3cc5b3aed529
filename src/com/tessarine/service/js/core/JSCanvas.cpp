#include "com/tessarine/service/js/core/JSCanvas.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

int32 JSCanvas::webGLScreenCanvasMode = 0;
bool JSCanvas::webGLEnabled = true;

void JSCanvas::setWebGLScreenCanvasMode(int32 mode) {
    webGLScreenCanvasMode = mode;
}

int32 JSCanvas::getWebGLScreenCanvasMode() {
    return webGLScreenCanvasMode;
}

void JSCanvas::setWebGLEnabled(bool enabled) {
    webGLEnabled = enabled;
}

bool JSCanvas::isWebGLEnabled() {
    return webGLEnabled;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
