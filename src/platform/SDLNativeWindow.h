#ifndef PLATFORM_SDLNATIVEWINDOW_H
#define PLATFORM_SDLNATIVEWINDOW_H

#include <SDL.h>

namespace platform {

class SDLFunctions;

/*!
 @class SDLNativeWindow
 What the window system itself calls an SDL window. Kept apart from the
 window's other code: SDL's header for it brings in the window systems' own
 headers, whose macros (Xlib's None, Bool, Status ...) would reach every file
 compiled beside it. Thread of the window.
*/
class SDLNativeWindow {
public:
    /*! The X window that shows window; 0 on another window system or when SDL cannot tell. */
    static unsigned long x11Window(const SDLFunctions& sdl, SDL_Window* window);
};

} // namespace platform

#endif
