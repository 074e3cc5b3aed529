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
 (TerminationSignals handles them) and to make OpenGL ES contexts through
 EGL on X11 too, as everywhere else. Main thread only.
*/
class SDLLibrary {
public:
    /*!
     Starts the video part (windows and their events) and loads the GL
     library, so that it stays loaded when windows close. Answers false, with
     SDL's reason in error, when that fails; a later call tries again.
    */
    static bool startVideo(std::string& error);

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
