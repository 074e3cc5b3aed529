#include "platform/WindowGLSurface.h"

// EGL's header without X11's, as the rest of the program sees none of it.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/GLProcAddress.h"
#include "platform/GLTextureQuad.h"
#include "platform/SDLFunctions.h"
#include "platform/SDLLibrary.h"
#include "platform/SDLNativeWindow.h"

namespace platform {

namespace {

SDL_Window* sdlWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

const char* windowGLName(SDLLibrary::WindowGL gl) {
    return gl == SDLLibrary::WindowGL::GLX ? "GLX" : "EGL";
}

void drawableSize(const SDLFunctions& sdl, void* window, uint32& width, uint32& height) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    sdl.GL_GetDrawableSize(sdlWindow(window), &drawableWidth, &drawableHeight);
    width = static_cast<uint32>(drawableWidth > 0 ? drawableWidth : 0);
    height = static_cast<uint32>(drawableHeight > 0 ? drawableHeight : 0);
}

} // namespace

WindowGLSurface::WindowGLSurface(const SDLFunctions& sdl)
    : sdl(sdl), window(nullptr), context(nullptr), presenter(nullptr), openGLES2(false), presentedWidth(0),
      presentedHeight(0) {
}

std::unique_ptr<WindowGLSurface> WindowGLSurface::create(const std::string& title, uint32 width, uint32 height,
                                                         bool openGLES1, std::string& error) {
    std::string sdlError;
    if (!SDLLibrary::startVideo(sdlError)) {
        error = "The window system cannot be reached: " + sdlError;
        return nullptr;
    }
    const SDLFunctions& sdl = SDLLibrary::functions();
    // When no window system answers, SDL falls back on drivers that show nothing; a window nobody can see is a
    // failure, unless that driver was asked for by name.
    const std::string driver = sdl.GetCurrentVideoDriver() != nullptr ? sdl.GetCurrentVideoDriver() : "";
    const char* const requested = sdl.getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
        error = "No window system can be reached (SDL fell back on its \"" + driver + "\" driver)";
        return nullptr;
    }
    if (width == 0 || height == 0 || width > static_cast<uint32>(SDL_MAX_SINT32) ||
        height > static_cast<uint32>(SDL_MAX_SINT32)) {
        error = "A window cannot be " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return nullptr;
    }
    std::unique_ptr<WindowGLSurface> surface(new WindowGLSurface(sdl));
    // The tries in order: OpenGL ES 2.0 through the chosen interface, then through EGL when that was GLX, then 1.1,
    // which only EGL makes. Each window is opened anew, as its configuration depends on both.
    struct Try {
        int majorVersion;
        SDLLibrary::WindowGL gl;
    };
    std::vector<Try> tries;
    if (!openGLES1) {
        const SDLLibrary::WindowGL chosen = SDLLibrary::chosenWindowGL(surface->glProblem);
        tries.push_back({2, chosen});
        if (chosen == SDLLibrary::WindowGL::GLX) {
            tries.push_back({2, SDLLibrary::WindowGL::EGL});
        }
    }
    tries.push_back({1, SDLLibrary::WindowGL::EGL});
    std::string failures;
    for (const Try& attempt : tries) {
        std::string tryError;
        if (!SDLLibrary::loadWindowGL(attempt.gl, tryError)) {
            tryError = std::string(windowGLName(attempt.gl)) + " cannot be loaded: " + tryError;
        } else if (surface->open(title, width, height, attempt.majorVersion, tryError)) {
            if (attempt.majorVersion == 2 && !failures.empty()) {
                surface->glProblem += std::string(surface->glProblem.empty() ? "" : "; ") +
                                      "The window cannot take GLX (" + failures +
                                      "): it takes EGL, which without a GPU driver sends every frame through the "
                                      "X server's socket";
            }
            return surface;
        }
        surface->close();
        failures += (failures.empty() ? "" : "; ") + tryError;
    }
    error = failures;
    return nullptr;
}

bool WindowGLSurface::open(const std::string& title, uint32 width, uint32 height, int majorVersion,
                           std::string& error) {
    const char* const api = majorVersion == 2 ? "OpenGL ES 2.0" : "OpenGL ES 1.1";
    sdl.GL_ResetAttributes();
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, majorVersion == 2 ? 0 : 1);
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window's own framebuffer only receives finished frames: the depth and stencil are the default
    // framebuffer's.
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    sdl.GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // A context let go is not flushed (where the driver allows it): present flushes the frame itself before the
    // presenter reads it, and the system's context is let go around every call into GTK and WebKit
    // (CurrentGLContextKeeper), once a frame or more, where a flush of the frame half drawn made the software
    // rasteriser wait for it, up to 3 ms each time.
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_RELEASE_BEHAVIOR, SDL_GL_CONTEXT_RELEASE_BEHAVIOR_NONE);
    window = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(width),
                              static_cast<int>(height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        error = std::string("No window for ") + api + " can be opened: " + sdl.GetError();
        return false;
    }
    context = sdl.GL_CreateContext(sdlWindow(window));
    if (context == nullptr) {
        error = std::string("No ") + api + " context can be made for the window: " + sdl.GetError();
        return false;
    }
    sdl.GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    presenter = sdl.GL_CreateContext(sdlWindow(window)); // made current by its creation
    sdl.GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (presenter == nullptr) {
        error = std::string("No second ") + api + " context can be made to present the window: " + sdl.GetError();
        return false;
    }
    // Frames are paced by the frame driver; a swap that waited for the display would pace them twice. Some
    // window systems cannot turn the wait off; that is no failure.
    sdl.GL_SetSwapInterval(0);
    quad = GLTextureQuad::create(majorVersion == 2, error);
    if (!quad) {
        return false;
    }
    if (sdl.GL_MakeCurrent(sdlWindow(window), context) != 0) {
        error = std::string("The window's ") + api + " context cannot be made current: " + sdl.GetError();
        return false;
    }
    setCurrentGLProcAddressLoader(sdl.GL_GetProcAddress);
    openGLES2 = majorVersion == 2;
    // SDL may have gone to EGL by itself (on Wayland, or told so by its own environment variable).
    madeThroughEGL = eglGetCurrentContext() != EGL_NO_CONTEXT;
    uint32 drawableWidth = 0;
    uint32 drawableHeight = 0;
    drawableSize(sdl, window, drawableWidth, drawableHeight);
    return framebuffer.create(openGLES2, sdl.GL_GetProcAddress, drawableWidth, drawableHeight, error);
}

void WindowGLSurface::close() {
    if (presenter != nullptr) {
        sdl.GL_MakeCurrent(sdlWindow(window), presenter);
        quad.reset();
        deleteOverlayTextures();
    }
    if (context != nullptr) {
        sdl.GL_MakeCurrent(sdlWindow(window), context);
        framebuffer.destroy();
        sdl.GL_MakeCurrent(sdlWindow(window), nullptr);
        setCurrentGLProcAddressLoader(nullptr);
    }
    if (presenter != nullptr) {
        sdl.GL_DeleteContext(presenter);
        presenter = nullptr;
    }
    if (context != nullptr) {
        sdl.GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        sdl.DestroyWindow(sdlWindow(window));
        window = nullptr;
    }
}

unsigned long WindowGLSurface::getX11Window() const {
    return SDLNativeWindow::x11Window(sdl, sdlWindow(window));
}

const char* WindowGLSurface::getGLInterfaceName() const {
    return madeThroughEGL ? "EGL" : "GLX";
}

const std::string& WindowGLSurface::getGLProblem() const {
    return glProblem;
}

WindowGLSurface::~WindowGLSurface() {
    close();
}

void WindowGLSurface::makeCurrent() {
    sdl.GL_MakeCurrent(sdlWindow(window), context);
    setCurrentGLProcAddressLoader(sdl.GL_GetProcAddress);
}

bool WindowGLSurface::isCurrent() const {
    return context != nullptr && sdl.GL_GetCurrentContext() == context;
}

bool WindowGLSurface::isOpenGLES2() const {
    return openGLES2;
}

uint32 WindowGLSurface::getBackingWidth() const {
    return framebuffer.getWidth();
}

uint32 WindowGLSurface::getBackingHeight() const {
    return framebuffer.getHeight();
}

uint32 WindowGLSurface::getDefaultFramebuffer() const {
    return framebuffer.getName();
}

bool WindowGLSurface::resize(uint32& framebufferStatus, std::string& error) {
    uint32 width = 0;
    uint32 height = 0;
    drawableSize(sdl, window, width, height);
    return framebuffer.resize(width, height, framebufferStatus, error);
}

void WindowGLSurface::present() {
    // The frame must be complete before the presenter reads it from the shared texture.
    glFlush();
    sdl.GL_MakeCurrent(sdlWindow(window), presenter);
    uint32 width = 0;
    uint32 height = 0;
    drawableSize(sdl, window, width, height);
    // Mesa's window buffers notice a new window size only at a swap, and take it when the context is next made
    // current, so the first frame at a new size would be shown clipped to the old one: it is shown twice, the
    // second time after making the presenter current anew, whole.
    const int showings = width == presentedWidth && height == presentedHeight ? 1 : 2;
    for (int i = 0; i < showings; ++i) {
        if (i > 0) {
            sdl.GL_MakeCurrent(sdlWindow(window), context);
            sdl.GL_MakeCurrent(sdlWindow(window), presenter);
        }
        quad->draw(framebuffer.getColorTexture(), width, height);
        drawOverlays(width, height);
        sdl.GL_SwapWindow(sdlWindow(window));
    }
    presentedWidth = width;
    presentedHeight = height;
    sdl.GL_MakeCurrent(sdlWindow(window), context);
}

std::vector<uint8> WindowGLSurface::readPixels() {
    return framebuffer.readPixels();
}

void WindowGLSurface::setOverlays(const std::vector<Overlay>& pictures) {
    // A picture that is the one at the same place in the list before keeps its texture, wherever it now lies: pages
    // drawing anew one at a time do not upload every other page's picture again.
    std::vector<bool> upload(pictures.size(), true);
    for (std::size_t index = 0; index < pictures.size() && index < overlays.size(); ++index) {
        const bool waiting = overlaysChanged && index < overlaysToUpload.size() && overlaysToUpload[index];
        upload[index] = waiting || pictures[index].width != overlays[index].width ||
                        pictures[index].height != overlays[index].height ||
                        pictures[index].pixels != overlays[index].pixels;
    }
    overlays = pictures;
    overlaysToUpload = upload;
    overlaysChanged = true;
}

void WindowGLSurface::deleteOverlayTextures() {
    if (!overlayTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(overlayTextures.size()), overlayTextures.data());
        overlayTextures.clear();
    }
}

void WindowGLSurface::drawOverlays(uint32 width, uint32 height) {
    if (overlaysChanged) {
        overlaysChanged = false;
        std::vector<uint32> textures(overlays.size(), 0);
        for (std::size_t index = 0; index < overlays.size(); ++index) {
            if (index < overlayTextures.size() && index < overlaysToUpload.size() && !overlaysToUpload[index]) {
                std::swap(textures[index], overlayTextures[index]);
                continue;
            }
            const Overlay& overlay = overlays[index];
            GLuint texture = 0;
            glGenTextures(1, &texture);
            textures[index] = texture;
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            const std::size_t rowBytes = static_cast<std::size_t>(overlay.width) * 4;
            if (overlay.pixels.size() != rowBytes * overlay.height || overlay.width == 0 || overlay.height == 0) {
                continue; // nothing to show; the texture stays empty and is passed over
            }
            // The quad takes a texture's first row as the bottom one, as GL keeps frames.
            std::vector<uint8> flipped(overlay.pixels.size());
            for (uint32 row = 0; row < overlay.height; ++row) {
                std::copy(overlay.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                          overlay.pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes),
                          flipped.begin() + static_cast<std::ptrdiff_t>((overlay.height - 1 - row) * rowBytes));
            }
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(overlay.width),
                         static_cast<GLsizei>(overlay.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        }
        // The textures of the pictures no longer shown go; the kept ones were taken out of the list.
        deleteOverlayTextures();
        overlayTextures.swap(textures);
    }
    // A picture lies over the frame with its alpha: the frame shows through what it leaves translucent or empty.
    // Only the pictures blend; the frame itself is shown as it is.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (std::size_t index = 0; index < overlays.size() && index < overlayTextures.size(); ++index) {
        const Overlay& overlay = overlays[index];
        if (overlay.width == 0 || overlay.height == 0 ||
            overlay.pixels.size() != static_cast<std::size_t>(overlay.width) * overlay.height * 4) {
            continue;
        }
        const int64 bottom = static_cast<int64>(height) - overlay.y - overlay.height;
        quad->drawAt(overlayTextures[index], overlay.x, static_cast<int32>(bottom), overlay.width, overlay.height);
    }
    glDisable(GL_BLEND);
    // The frame's quad finds its state as it left it.
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
}

} // namespace platform
