#ifndef PLATFORM_NATIVEMESSAGEBOX_H
#define PLATFORM_NATIVEMESSAGEBOX_H

#include <string>
#include <vector>

namespace platform {

/*!
 @class NativeMessageBox
 The window system's own message box, through SDL. Main thread only.
*/
class NativeMessageBox {
public:
    /*!
     Shows a box with title, message and the buttons, left to right, and
     waits until the user answers it (SDL runs the window system's events
     meanwhile; the caller's main loop does not run). Enter presses the first
     button. Answers true with the index of the pressed button in pressed,
     or -1 when the box was closed without a button; false, with the reason
     in error, when no box can be shown (no window system).
    */
    static bool ask(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    int& pressed, std::string& error);
};

} // namespace platform

#endif
