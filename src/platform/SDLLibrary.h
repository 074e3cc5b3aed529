#ifndef PLATFORM_SDLLIBRARY_H
#define PLATFORM_SDLLIBRARY_H

#include <string>

namespace platform {

class SDLFunctions;

/*!
 @class SDLLibrary
 Starts the parts of SDL the program uses, each once for the life of the
 process. They are never shut down again: reopening the window system's
 connection and the GL driver for each window costs time, and those
 libraries keep memory in static data that only the end of the process
 reclaims cleanly (unloading the GL driver early loses it).

 SDL itself is loaded by the first start (SDLFunctions); when it cannot be,
 every start answers false with the reason.

 Before SDL first starts it is told to keep its hands off SIGINT and SIGTERM
 (TerminationSignals handles them).

 On X11 a window's OpenGL ES contexts are made, and its frames shown,
 through GLX or through EGL. With a GPU driver both hand a frame to the
 display without a copy. Without one (Mesa's software rasteriser) GLX shows
 a frame through the X server's shared memory, while EGL sends the whole
 frame through the X server's socket, which costs a window a large part of
 its frame rate. So GLX is chosen, unless the environment variable
 PEVRIXJS_WINDOW_GL says "egl" (for a display where GLX misbehaves); the
 window (WindowGLSurface) loads the one it takes. Main thread only.
*/
class SDLLibrary {
public:
    /*! Where a window's OpenGL ES contexts come from on X11. */
    enum class WindowGL { GLX, EGL };

    /*!
     Starts the video part (windows and their events). Answers false, with
     SDL's reason in error, when that fails; a later call tries again.
    */
    static bool startVideo(std::string& error);

    /*!
     The GL interface windows are to take: PEVRIXJS_WINDOW_GL's, "glx" or
     "egl", GLX when it is not set. Another value gives GLX and the reason in
     problem; problem is left alone otherwise.
    */
    static WindowGL chosenWindowGL(std::string& problem);

    /*!
     Loads the GL library for windows opened from now on through gl, once
     video started, and holds it loaded (SDL would unload it with its last
     window). A library loaded through the other interface is unloaded
     first (only then does the GL library go before the process ends; where
     SDL cannot go from GLX to EGL otherwise, the video part is started anew
     too), so call with no window open. False, with SDL's reason in error,
     when it cannot be loaded (GLX on an X server without it); no library is
     held then.
    */
    static bool loadWindowGL(WindowGL gl, std::string& error);

    /*! Starts the event queue alone (no window system needed); false, with the reason in error, when it fails. */
    static bool startEvents(std::string& error);
    /*! Starts the game controllers (no window system needed); false, with the reason in error, when it fails. */
    static bool startGameControllers(std::string& error);
    /*! True once startVideo succeeded: there is a window system to talk to. */
    static bool isVideoStarted();

    /*! SDL's functions, for the code that runs once one of the starts succeeded (SDL is loaded then). */
    static const SDLFunctions& functions();
};

} // namespace platform

#endif
