#ifndef PLATFORM_SCREENSAVER_H
#define PLATFORM_SCREENSAVER_H

namespace platform {

/*!
 @class ScreenSaver
 Whether the desktop's screen saver may start while the program's window is
 shown. Without a window there is no screen to keep awake, and this does nothing.
*/
class ScreenSaver {
public:
    static void setAllowed(bool allowed);
};

} // namespace platform

#endif
