#include "platform/SDLLibrary.h"

#include "platform/SDLFunctions.h"

namespace platform {

namespace {

bool videoStarted = false;
bool eventsStarted = false;
bool gameControllersStarted = false;

// SDL's functions with its hints set; null, with the reason in error, when SDL cannot be loaded.
const SDLFunctions* prepare(std::string& error) {
    const SDLFunctions* const sdl = SDLFunctions::get(error);
    if (sdl != nullptr) {
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sdl->SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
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
    // SDL unloads the GL library when its last GL window closes unless someone else holds it too.
    if (sdl->GL_LoadLibrary(nullptr) != 0) {
        error = sdl->GetError();
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    videoStarted = true;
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
