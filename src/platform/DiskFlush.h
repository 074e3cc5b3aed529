#ifndef PLATFORM_DISKFLUSH_H
#define PLATFORM_DISKFLUSH_H

#include <cstdio>
#include <string>

namespace platform {

/*!
 @class DiskFlush
 Makes written data survive a power loss. The system keeps written bytes, and
 the folder entries that name files, in memory for a while: a file that was
 written and renamed can come back empty, or under its old name, after the
 machine goes down. A save that replaces a file flushes the new file before it
 takes the old one's place, and the folder after that.

 Both answer false, with errno telling why, when the data may not have reached
 the disk. What the system cannot flush at all (a pipe, or a file system
 without the operation) has nothing waiting for the disk and counts as
 flushed.
*/
class DiskFlush {
public:
    /*! Writes what the stream still buffers, then waits until the file's bytes are on the disk. */
    static bool file(std::FILE* stream);

    /*! Waits until the folder's entries (files created, renamed or removed in it) are on the disk. */
    static bool folder(const std::string& path);

    /*!
     Waits until everything written to the file system that holds path is on
     the disk: one wait for a whole tree of new files, where flushing them one
     by one would wait for each.
    */
    static bool fileSystem(const std::string& path);

    /*! Whether error (an errno of a failed write or flush) says the disk takes no more: full, over a quota, or past the process's file size limit. */
    static bool isNoRoom(int error);
};

} // namespace platform

#endif
