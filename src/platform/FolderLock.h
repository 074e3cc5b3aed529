#ifndef PLATFORM_FOLDERLOCK_H
#define PLATFORM_FOLDERLOCK_H

#include <string>

namespace platform {

/*!
 @class FolderLock
 Keeps a folder to one process at a time: an advisory lock (flock) on the
 file FILE_NAME in the folder, held while the object lives. The system drops
 the lock with the process however it ends, so no stale lock outlives a
 crash; processes the program starts do not inherit it.

 One object holds one lock, on one thread.
*/
class FolderLock {
public:
    /*! The lock file's name, in the locked folder. */
    static const char FILE_NAME[];

    /*! What lock found. */
    enum Outcome {
        /*! The folder is this object's until it goes. */
        LOCKED,
        /*! Another process (or object) holds the folder's lock. */
        HELD_ELSEWHERE,
        /*! The lock file could not be made or locked (error says why). */
        FAILED
    };

    FolderLock();

    /*! Gives the lock up. */
    ~FolderLock();

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /*! Takes the lock of folder without waiting, making its lock file when it is missing. */
    Outcome lock(const std::string& folder, std::string& error);

private:
    int descriptor;
};

} // namespace platform

#endif
