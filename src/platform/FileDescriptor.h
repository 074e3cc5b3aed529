#ifndef PLATFORM_FILEDESCRIPTOR_H
#define PLATFORM_FILEDESCRIPTOR_H

#include <unistd.h>

namespace platform {

/*!
 @class FileDescriptor
 An open file's descriptor, closed when the object goes; a negative one (a
 failed open) is kept as it is and never closed.
*/
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor(descriptor) {}
    ~FileDescriptor() {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    const int descriptor;
};

} // namespace platform

#endif
