#include "platform/ScreenSaver.h"

#include <SDL.h>

#include "platform/SDLLibrary.h"

namespace platform {

void ScreenSaver::setAllowed(bool allowed) {
    if (!SDLLibrary::isVideoStarted()) {
        return;
    }
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

} // namespace platform
