#include "platform/GLSurface.h"

#include <GLES2/gl2.h>
#include <malloc.h>

namespace platform {

namespace {

// Freed memory at the top of the heap beyond this is given back to the system.
const int KEPT_FREE_HEAP_BYTES = 64 * 1024 * 1024;
// Blocks from this size up get memory of their own. Fixing the trim threshold stops the C library from raising
// this one as it frees large blocks, so it is set to the highest value the library would raise it to.
const int OWN_MAPPING_BYTES = 32 * 1024 * 1024;

} // namespace

GLSurface::GLSurface() {
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_HEAP_BYTES);
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
}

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

unsigned long GLSurface::getX11Window() const {
    return 0;
}

} // namespace platform
