/*
 * Renders OpenGL ES without a window system, on Mesa's surfaceless EGL platform. create works in a
 * fixed order: display, API binding, context, then the framebuffer, which needs the context
 * current; a step that fails fills error and ends in null. As the context has no EGL surface,
 * drawing and readPixels use the framebuffer object. present paces the program with fences,
 * holding the latest one in lastFrameFence. Surfaces share the display, so the destructor lets go
 * of the fence, framebuffer and context but leaves the display initialised.
 */
#include "platform/HeadlessGLSurface.h"

// Keep Xlib's macros out: this surface never talks to an X server.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <sstream>

#include "platform/GLProcAddress.h"

namespace platform {

namespace {

// Call it right after the EGL call that failed: eglGetError reports the thread's latest call and
// resets the code as it is read.
std::string eglErrorText(const char* what) {
    std::ostringstream text;
    text << what << " (EGL error 0x" << std::hex << eglGetError() << ")";
    return text.str();
}

bool hasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    // Matches whole words in the space-separated list, since one extension's name may begin
    // another's. Looking for "EGL_A" in "EGL_AB EGL_A", the hit at 0 fails because found[5] is
    // 'B'; the next, at 7, has a space before it and the terminator after it, and counts.
    for (const char* found = std::strstr(extensions, name); found != nullptr; found = std::strstr(found + 1, name)) {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

void* loadProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// The surfaceless display, initialised once for the process: EGL hands every caller the same display, so
// terminating it for one surface would pull it from under any other.
EGLDisplay surfacelessDisplay(std::string& error) {
    // Client extensions can be asked for before there is a display. The answer is null where EGL
    // does not support the query, which hasExtension takes as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless): is Mesa's EGL installed?";
        return EGL_NO_DISPLAY;
    }
    const PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = eglErrorText("EGL gave no surfaceless display");
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    // Initialising a display that is already initialised has no effect beyond returning its
    // version, so a second surface can come through here too.
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        error = eglErrorText("The surfaceless EGL display cannot be initialised");
        return EGL_NO_DISPLAY;
    }
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        error = "The EGL display cannot make a context current without a surface (EGL_KHR_surfaceless_context)";
        return EGL_NO_DISPLAY;
    }
    return display;
}

// A frame's fence: nothing else waits for a headless frame, and without one the driver queues frame after frame,
// with the memory each holds (hundreds of megabytes for one large draw a frame on several rasterising threads),
// while the program makes the next ones.
struct FenceFunctions {
    PFNEGLCREATESYNCKHRPROC create;
    PFNEGLCLIENTWAITSYNCKHRPROC wait;
    PFNEGLDESTROYSYNCKHRPROC destroy;
};

const FenceFunctions& fenceFunctions() {
    static const FenceFunctions functions{
        reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR")),
        reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR")),
        reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"))};
    return functions;
}

// A fence after the commands issued so far on the display's current context; null when the display has none.
EGLSyncKHR fenceAfterCommands(EGLDisplay display) {
    const FenceFunctions& functions = fenceFunctions();
    // A non-null pointer from eglGetProcAddress does not prove that the display supports the
    // function, so the extension is checked as well.
    if (functions.create == nullptr || functions.wait == nullptr || functions.destroy == nullptr ||
        !hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_fence_sync")) {
        return EGL_NO_SYNC_KHR;
    }
    return functions.create(display, EGL_SYNC_FENCE_KHR, nullptr);
}

// Waits until the commands before the fence are done, and lets it go.
void waitForFence(EGLDisplay display, EGLSyncKHR fence) {
    if (fence != EGL_NO_SYNC_KHR) {
        // The flush bit sends the fence to the driver if it is still queued; a wait without a time
        // limit could otherwise never end.
        fenceFunctions().wait(display, fence, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        fenceFunctions().destroy(display, fence);
    }
}

} // namespace

HeadlessGLSurface::HeadlessGLSurface()
    : display(EGL_NO_DISPLAY), context(EGL_NO_CONTEXT), openGLES2(false), lastFrameFence(EGL_NO_SYNC_KHR) {
}

std::unique_ptr<HeadlessGLSurface> HeadlessGLSurface::create(uint32 width, uint32 height, bool openGLES1,
                                                             std::string& error) {
    std::unique_ptr<HeadlessGLSurface> surface(new HeadlessGLSurface());
    surface->display = surfacelessDisplay(error);
    if (surface->display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    // The bound API is a setting of the thread, and eglCreateContext makes its context for that
    // API, so this comes before createContext.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = eglErrorText("EGL cannot bind the OpenGL ES API");
        return nullptr;
    }
    // Kept apart so that a failed 2.0 attempt leaves error untouched when 1.1 then works. If both
    // fail, error holds both reasons, joined by "; "; if 1.1 was asked for, only its own.
    std::string openGLES2Error;
    if (openGLES1 || !surface->createContext(2, openGLES2Error)) {
        if (!surface->createContext(1, error)) {
            if (!openGLES2Error.empty()) {
                error = openGLES2Error + "; " + error;
            }
            return nullptr;
        }
    }
    if (!surface->framebuffer.create(surface->openGLES2, loadProcAddress, width, height, error)) {
        return nullptr;
    }
    return surface;
}

bool HeadlessGLSurface::createContext(int majorVersion, std::string& error) {
    // The surface type is named because EGL's default asks for window support, which a platform
    // without windows does not offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, majorVersion == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
                                       EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count is tested too.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs < 1) {
        error = eglErrorText(majorVersion == 2 ? "EGL has no configuration for OpenGL ES 2.0"
                                               : "EGL has no configuration for OpenGL ES 1.1");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, majorVersion, EGL_NONE};
    const EGLContext created = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (created == EGL_NO_CONTEXT) {
        error = eglErrorText(majorVersion == 2 ? "No OpenGL ES 2.0 context can be made"
                                               : "No OpenGL ES 1.1 context can be made");
        return false;
    }
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, created) != EGL_TRUE) {
        error = eglErrorText("The OpenGL ES context cannot be made current");
        // The context is not stored in the member yet, so the destructor would not destroy it.
        eglDestroyContext(display, created);
        return false;
    }
    context = created;
    openGLES2 = majorVersion == 2;
    setCurrentGLProcAddressLoader(loadProcAddress);
    return true;
}

HeadlessGLSurface::~HeadlessGLSurface() {
    // Without a context, creation stopped before any fence or framebuffer was made, and there is
    // nothing to let go.
    if (context == EGL_NO_CONTEXT) {
        return;
    }
    // The framebuffer's GL objects belong to this context, so it must be current while they are
    // deleted. Afterwards the thread has no current context and no loader; another surface must be
    // made current again before it draws.
    makeCurrent();
    waitForFence(display, lastFrameFence);
    framebuffer.destroy();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    setCurrentGLProcAddressLoader(nullptr);
    eglDestroyContext(display, context);
}

void HeadlessGLSurface::makeCurrent() {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    // The loader goes with the current context, so both are switched together.
    setCurrentGLProcAddressLoader(loadProcAddress);
}

bool HeadlessGLSurface::isCurrent() const {
    // With no context current, eglGetCurrentContext answers the null EGL_NO_CONTEXT, which would
    // equal the member of a surface that has no context.
    return context != nullptr && eglGetCurrentContext() == context;
}

bool HeadlessGLSurface::isOpenGLES2() const {
    return openGLES2;
}

uint32 HeadlessGLSurface::getBackingWidth() const {
    return framebuffer.getWidth();
}

uint32 HeadlessGLSurface::getBackingHeight() const {
    return framebuffer.getHeight();
}

uint32 HeadlessGLSurface::getDefaultFramebuffer() const {
    return framebuffer.getName();
}

bool HeadlessGLSurface::resize(uint32& framebufferStatus, std::string&) {
    // Nothing outside changes the size of a surface without a display.
    framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    return true;
}

void HeadlessGLSurface::present() {
    // This frame is drawn while the next one is made; the frame before it must be drawn by now.
    const EGLSyncKHR frame = fenceAfterCommands(display);
    // Starts the driver on this frame before the wait for the previous one. On the third call,
    // fence 3 is made, the commands are flushed, fence 2 is waited for and destroyed, and fence 3
    // is kept. The first call has no earlier fence and returns without waiting, as does every call
    // on a display without fences.
    glFlush();
    waitForFence(display, lastFrameFence);
    lastFrameFence = frame;
}

std::vector<uint8> HeadlessGLSurface::readPixels() {
    return framebuffer.readPixels();
}

} // namespace platform
