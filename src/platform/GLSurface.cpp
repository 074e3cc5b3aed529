#include "platform/GLSurface.h"

namespace platform {

GLSurface::~GLSurface() = default;

float32 GLSurface::getContentScaleFactor() const {
    return 1.0f;
}

} // namespace platform
