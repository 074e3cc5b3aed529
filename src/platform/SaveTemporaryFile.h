#ifndef PLATFORM_SAVETEMPORARYFILE_H
#define PLATFORM_SAVETEMPORARYFILE_H

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

/*!
 @class SaveTemporaryFile
 The file a save writes its new bytes into, beside the file it is to
 replace, before renaming it into that file's place. A process that ends
 between the two (killed, or the power lost) leaves it behind; the next
 start removes such leftovers (removeLeftovers).

 The file carries an exclusive lock from the moment it is made until this
 object is destroyed: a save renames the file before it lets the object go,
 so that another process can tell a file still being written (locked) from
 a leftover (not locked), and never removes the first. The operating system
 drops the lock of a process that ends.

 One object makes one file, on one thread.
*/
class SaveTemporaryFile {
public:
    /*! Nothing is made until create. */
    SaveTemporaryFile();

    /*! Lets the lock go. The file itself stays: renaming or removing it is the save's business. */
    ~SaveTemporaryFile();

    SaveTemporaryFile(const SaveTemporaryFile&) = delete;
    SaveTemporaryFile& operator=(const SaveTemporaryFile&) = delete;

    /*!
     Makes a new, locked file with a name of its own in folder (which must
     exist) and opens it for writing. Answers false, with the reason in error
     (the system's, or that no free name was found), when it cannot.
    */
    bool create(const std::string& folder, std::string& error);

    /*! The open file, to write into; the caller closes it (the lock stays until this object goes). Null before create. */
    std::FILE* stream() const;

    /*! The file's path; empty before create. */
    const std::string& path() const;

    /*!
     Whether name is a temporary file's name as saves give them: ".~save-"
     and 16 lowercase hexadecimal digits, or 8 as earlier versions gave them.
    */
    static bool isTemporaryName(const std::string& name);

    /*!
     Removes the temporary files that saves cut short left in folder and the
     folders under it: regular files with a temporary name that no process
     holds locked. Links are neither followed nor removed. Answers the paths
     removed; what cannot be listed, looked at or removed is added to errors.
    */
    static std::vector<std::string> removeLeftovers(const std::string& folder, std::vector<std::string>& errors);

    /*!
     How many saves of this process are under way: objects made (create
     succeeded) and not yet destroyed. Any thread.
    */
    static int countInProgress();

private:
    std::FILE* file;
    std::string filePath;
    // A descriptor of its own that holds the lock after the caller closed the stream.
    int lockDescriptor;
};

/*!
 @class PendingSave
 A save whose file is not made yet but is coming: a writer that holds
 changes not yet on the disk (a thread between two saves, or waiting for
 its turn). For as long as it lives it counts among the saves under way
 (SaveTemporaryFile::countInProgress), so that an end that lets those
 finish waits for it too. Any thread.
*/
class PendingSave {
public:
    PendingSave();
    ~PendingSave();

    PendingSave(const PendingSave&) = delete;
    PendingSave& operator=(const PendingSave&) = delete;
};

} // namespace platform

#endif
