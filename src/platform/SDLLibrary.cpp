#include "platform/SDLLibrary.h"

#include <SDL.h>

namespace platform {

namespace {

bool videoStarted = false;
bool eventsStarted = false;
bool gameControllersStarted = false;

void setHints() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
}

} // namespace

bool SDLLibrary::startVideo(std::string& error) {
    if (videoStarted) {
        return true;
    }
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL unloads the GL library when its last GL window closes unless someone else holds it too.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    videoStarted = true;
    return true;
}

bool SDLLibrary::startEvents(std::string& error) {
    if (eventsStarted) {
        return true;
    }
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    eventsStarted = true;
    return true;
}

bool SDLLibrary::startGameControllers(std::string& error) {
    if (gameControllersStarted) {
        return true;
    }
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    gameControllersStarted = true;
    return true;
}

bool SDLLibrary::isVideoStarted() {
    return videoStarted;
}

} // namespace platform
