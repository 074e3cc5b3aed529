#include "platform/GLSurface.h"

#include <GLES2/gl2.h>

namespace platform {

GLSurface::~GLSurface() = default;

float32 GLSurface::getContentScaleFactor() const {
    return 1.0f;
}

void GLSurface::finish() {
    makeCurrent();
    glFinish();
}

uint32 GLSurface::takeError() {
    makeCurrent();
    return glGetError();
}

void GLSurface::setOverlays(const std::vector<Overlay>&) {
}

} // namespace platform
