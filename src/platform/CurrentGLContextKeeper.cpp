// EGL's header without X11's, as the rest of the program sees none of it.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS

#include "platform/CurrentGLContextKeeper.h"

#include <EGL/egl.h>

namespace platform {

CurrentGLContextKeeper::CurrentGLContextKeeper()
    : display(eglGetCurrentDisplay()), context(eglGetCurrentContext()), drawSurface(eglGetCurrentSurface(EGL_DRAW)),
      readSurface(eglGetCurrentSurface(EGL_READ)) {
}

CurrentGLContextKeeper::~CurrentGLContextKeeper() {
    // With nothing current before, there is nothing of the game's to put back.
    if (context == EGL_NO_CONTEXT) {
        return;
    }
    if (eglGetCurrentContext() != context || eglGetCurrentSurface(EGL_DRAW) != drawSurface ||
        eglGetCurrentSurface(EGL_READ) != readSurface) {
        eglMakeCurrent(display, drawSurface, readSurface, context);
    }
}

} // namespace platform
