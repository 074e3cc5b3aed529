#ifndef PLATFORM_FILEREPLACEMENT_H
#define PLATFORM_FILEREPLACEMENT_H

#include <cstdio>
#include <string>

#include "platform/SaveTemporaryFile.h"

namespace platform {

/*!
 @class FileReplacement
 Writes a file so that it appears whole or not at all: the bytes go to a new
 file beside the target, which takes the target's place in one rename once
 everything is on the disk. A reader never sees half a file, and a failed or
 abandoned write leaves the old file (or no file) as it was; one cut short
 by the end of the process leaves a temporary file (SaveTemporaryFile).

 One object writes one file, on one thread.
*/
class FileReplacement {
public:
    /*! Nothing is created until open. */
    explicit FileReplacement(const std::string& path);

    /*! Removes the temporary file unless commit replaced the target with it. */
    ~FileReplacement();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /*!
     Creates the temporary file in the target's folder (which must exist).
     Answers false, with the reason in error, when it cannot be created.
    */
    bool open(std::string& error);

    /*! The temporary file, to write the whole content into; null before open. */
    std::FILE* stream() const;

    /*!
     Flushes and closes the temporary file and renames it to the target.
     Answers false, with the reason in error, when any step fails; the
     temporary file is gone then and the target untouched.
    */
    bool commit(std::string& error);

private:
    void discard();

    std::string path;
    std::string temporaryPath;
    std::FILE* file;
    // Holds the temporary file's lock until the rename is done, and after a failure until it is removed.
    SaveTemporaryFile temporary;
};

} // namespace platform

#endif
