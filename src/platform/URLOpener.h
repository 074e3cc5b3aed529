#ifndef PLATFORM_URLOPENER_H
#define PLATFORM_URLOPENER_H

#include <string>

namespace platform {

/*!
 @class URLOpener
 Hands a URL to the desktop's opener (xdg-open), which starts the browser or
 whatever application the desktop has for it.
*/
class URLOpener {
public:
    /*!
     Starts xdg-open with url as its one argument, directly (no shell reads
     the text), detached, so that the caller neither waits for it nor leaves
     a zombie behind. Answers true once the opener has started; what it then
     does is its own affair. Answers false, with the reason in failure, when
     there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), when
     xdg-open is not on the PATH, when url holds a NUL byte or when the opener
     cannot be started.
    */
    static bool open(const std::string& url, std::string& failure);
};

} // namespace platform

#endif
