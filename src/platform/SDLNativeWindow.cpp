#include "platform/SDLNativeWindow.h"

#include "platform/SDLFunctions.h"

// Last: it brings in Xlib, whose macros (None, Bool, Status ...) would break the headers after it.
#include <SDL_syswm.h>

namespace platform {

unsigned long SDLNativeWindow::x11Window(const SDLFunctions& sdl, SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || sdl.GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return 0;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        return static_cast<unsigned long>(info.info.x11.window);
    }
#endif
    return 0;
}

} // namespace platform
