#include "platform/SDLLibrary.h"

#include "platform/SDLFunctions.h"

namespace platform {

namespace {

bool videoStarted = false;
bool eventsStarted = false;
bool gameControllersStarted = false;
// Whether this holds a load of the GL library, and through which interface it was loaded.
bool windowGLLoaded = false;
SDLLibrary::WindowGL loadedWindowGL = SDLLibrary::WindowGL::GLX;

// SDL's functions with its hints set; null, with the reason in error, when SDL cannot be loaded.
const SDLFunctions* prepare(std::string& error) {
    const SDLFunctions* const sdl = SDLFunctions::get(error);
    if (sdl != nullptr) {
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    return sdl;
}

} // namespace

bool SDLLibrary::startVideo(std::string& error) {
    if (videoStarted) {
        return true;
    }
    const SDLFunctions* const sdl = prepare(error);
    if (sdl == nullptr) {
        return false;
    }
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdl->GetError();
        return false;
    }
    videoStarted = true;
    return true;
}

SDLLibrary::WindowGL SDLLibrary::chosenWindowGL(std::string& problem) {
    const char* const value = functions().getenv("PEVRIXJS_WINDOW_GL");
    const std::string chosen = value != nullptr ? value : "";
    if (chosen == "egl") {
        return WindowGL::EGL;
    }
    if (!chosen.empty() && chosen != "glx") {
        problem = "PEVRIXJS_WINDOW_GL is \"" + chosen + "\", neither \"glx\" nor \"egl\": windows take GLX";
    }
    return WindowGL::GLX;
}

bool SDLLibrary::loadWindowGL(WindowGL gl, std::string& error) {
    if (windowGLLoaded && loadedWindowGL == gl) {
        return true;
    }
    const SDLFunctions& sdl = functions();
    if (windowGLLoaded) {
        // The last hold on it: SDL unloads the library, and loads anew through the interface its hint then names.
        sdl.GL_UnloadLibrary();
        windowGLLoaded = false;
    }
    // SDL's X11 driver picks the interface as it loads the library: EGL when told to, GLX otherwise for contexts of
    // no particular profile (the OpenGL ES profile is the window's, set when it opens).
    sdl.SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, gl == WindowGL::EGL ? "1" : "0");
    sdl.GL_ResetAttributes();
    if (sdl.GL_LoadLibrary(nullptr) != 0) {
        error = sdl.GetError();
        if (gl != WindowGL::EGL) {
            return false;
        }
        // SDL's X11 driver, once started, looks for GLX before it goes to EGL, and fails without it; started anew
        // with the hint set, it goes to EGL at once. No window is open to lose.
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = sdl.GetError();
            videoStarted = false;
            return false;
        }
        if (sdl.GL_LoadLibrary(nullptr) != 0) {
            error = sdl.GetError();
            return false;
        }
    }
    windowGLLoaded = true;
    loadedWindowGL = gl;
    return true;
}

bool SDLLibrary::startEvents(std::string& error) {
    if (eventsStarted) {
        return true;
    }
    const SDLFunctions* const sdl = prepare(error);
    if (sdl == nullptr) {
        return false;
    }
    if (sdl->InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = sdl->GetError();
        return false;
    }
    eventsStarted = true;
    return true;
}

bool SDLLibrary::startGameControllers(std::string& error) {
    if (gameControllersStarted) {
        return true;
    }
    const SDLFunctions* const sdl = prepare(error);
    if (sdl == nullptr) {
        return false;
    }
    if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = sdl->GetError();
        return false;
    }
    gameControllersStarted = true;
    return true;
}

bool SDLLibrary::isVideoStarted() {
    return videoStarted;
}

const SDLFunctions& SDLLibrary::functions() {
    std::string error;
    return *SDLFunctions::get(error);
}

} // namespace platform
