// EGL's header without X11's, as the rest of the program sees none of it.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS

#include "platform/CurrentGLContextKeeper.h"

#include <EGL/egl.h>
#include <dlfcn.h>

namespace platform {

namespace {

/*!
 GLX's functions that tell and set the current context, when GLX is in the
 process: it is only when SDL loaded it for a window, and a run that never
 did neither maps it nor links it. Its types are spelled here as GLX
 declares them (a display and a context are pointers, a drawable an XID, a
 Bool an int) so that X11's headers, and their macros, stay out.
*/
struct GLXFunctions {
    void* (*getCurrentDisplay)();
    void* (*getCurrentContext)();
    unsigned long (*getCurrentDrawable)();
    unsigned long (*getCurrentReadDrawable)();
    int (*makeContextCurrent)(void* display, unsigned long draw, unsigned long read, void* context);

    /*! The functions once GLX is in the process, null before. Once found they stay: the hold keeps GLX loaded. */
    static const GLXFunctions* find() {
        static GLXFunctions functions;
        static bool found = false;
        if (!found) {
            void* const library = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
            if (library == nullptr) {
                return nullptr;
            }
            functions.getCurrentDisplay = reinterpret_cast<void* (*)()>(dlsym(library, "glXGetCurrentDisplay"));
            functions.getCurrentContext = reinterpret_cast<void* (*)()>(dlsym(library, "glXGetCurrentContext"));
            functions.getCurrentDrawable =
                reinterpret_cast<unsigned long (*)()>(dlsym(library, "glXGetCurrentDrawable"));
            functions.getCurrentReadDrawable =
                reinterpret_cast<unsigned long (*)()>(dlsym(library, "glXGetCurrentReadDrawable"));
            functions.makeContextCurrent = reinterpret_cast<int (*)(void*, unsigned long, unsigned long, void*)>(
                dlsym(library, "glXMakeContextCurrent"));
            if (functions.getCurrentDisplay == nullptr || functions.getCurrentContext == nullptr ||
                functions.getCurrentDrawable == nullptr || functions.getCurrentReadDrawable == nullptr ||
                functions.makeContextCurrent == nullptr) {
                dlclose(library);
                return nullptr;
            }
            found = true;
        }
        return &functions;
    }
};

} // namespace

CurrentGLContextKeeper::CurrentGLContextKeeper()
    : display(eglGetCurrentDisplay()), context(eglGetCurrentContext()), drawSurface(eglGetCurrentSurface(EGL_DRAW)),
      readSurface(eglGetCurrentSurface(EGL_READ)) {
    if (context != EGL_NO_CONTEXT) {
        return;
    }
    const GLXFunctions* const glx = GLXFunctions::find();
    if (glx == nullptr || glx->getCurrentContext() == nullptr) {
        return;
    }
    glxDisplay = glx->getCurrentDisplay();
    glxContext = glx->getCurrentContext();
    glxDrawable = glx->getCurrentDrawable();
    glxReadable = glx->getCurrentReadDrawable();
    // Let go, so that what runs meanwhile may make EGL contexts current.
    glx->makeContextCurrent(glxDisplay, 0, 0, nullptr);
}

CurrentGLContextKeeper::~CurrentGLContextKeeper() {
    if (glxContext != nullptr) {
        if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
            eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        const GLXFunctions* const glx = GLXFunctions::find();
        if (glx->getCurrentContext() != glxContext || glx->getCurrentDrawable() != glxDrawable ||
            glx->getCurrentReadDrawable() != glxReadable) {
            glx->makeContextCurrent(glxDisplay, glxDrawable, glxReadable, glxContext);
        }
        return;
    }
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
