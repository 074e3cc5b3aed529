/*
 * Turns the desktop's screen saver on or off through the SDL function table, which is not touched
 * until SDL's video has started.
 */
#include "platform/ScreenSaver.h"

#include <SDL.h>

#include "platform/SDLFunctions.h"
#include "platform/SDLLibrary.h"

namespace platform {

void ScreenSaver::setAllowed(bool allowed) {
    if (!SDLLibrary::isVideoStarted()) {
        return;
    }
    const SDLFunctions& sdl = SDLLibrary::functions();
    if (allowed) {
        sdl.EnableScreenSaver();
    } else {
        sdl.DisableScreenSaver();
    }
}

} // namespace platform
