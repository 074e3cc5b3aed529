#ifndef PLATFORM_SMALLFILE_H
#define PLATFORM_SMALLFILE_H

#include <cstddef>
#include <string>

namespace platform {

/*!
 @class SmallFile
 Reads the system's small text files (/etc, /proc) whole, up to a limit, so
 that a file that grew beyond reason, or a device or pipe put in its place,
 can neither exhaust memory nor block the caller.
*/
class SmallFile {
public:
    /*!
     Reads the regular file at path into text, at most limit bytes (the rest
     is left unread). Answers false, with text empty, when the file is
     missing, unreadable or not a regular file.
    */
    static bool read(const std::string& path, std::size_t limit, std::string& text);
};

} // namespace platform

#endif
