#ifndef PLATFORM_RESPONSEFILE_H
#define PLATFORM_RESPONSEFILE_H

#include <cstddef>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class ResponseFile
 A file that a downloaded body is written to as it arrives. Creating it
 creates the folders of its path that are missing and replaces a file that is
 there. Not copyable; closes itself when destroyed. Any one thread at a time.
*/
class ResponseFile {
public:
    ResponseFile();
    ~ResponseFile();

    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;

    /*! Closes the file open before, then creates path empty; answers false, with the reason in error, when it cannot. */
    bool create(const std::string& path, std::string& error);

    /*! Appends length bytes; false, with the reason in error, when no file is open or the write fails. */
    bool write(const uint8* bytes, size_t length, std::string& error);

    /*! Closes the file; false when it was not open or the close reported an error. */
    bool close();

    bool isOpen() const;

private:
    int descriptor;
};

} // namespace platform

#endif
