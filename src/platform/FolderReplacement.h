#ifndef PLATFORM_FOLDERREPLACEMENT_H
#define PLATFORM_FOLDERREPLACEMENT_H

#include <string>

namespace platform {

/*!
 @class FolderReplacement
 Makes a folder so that it appears whole or not at all: its files are written
 into a new folder beside the target, which takes the target's place once
 everything is in it. A failed or abandoned write leaves the old folder (or no
 folder) as it was; one cut short by the end of the process leaves the new
 folder behind under a hidden name (".<name>.new-<process id>"), which a
 later replacement of the same target removes once that process is gone.

 Whether the target may be replaced is the caller's decision: commit replaces
 whatever folder is there.

 One object makes one folder, on one thread.
*/
class FolderReplacement {
public:
    /*! Nothing is created until open. */
    explicit FolderReplacement(const std::string& path);

    /*! Removes the new folder and everything in it unless commit put it in the target's place. */
    ~FolderReplacement();

    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    /*!
     Creates the new, empty folder beside the target (whose parent folder must
     exist), after removing the new folders of earlier replacements whose
     processes are gone. Answers false, with the reason in error, when it
     cannot.
    */
    bool open(std::string& error);

    /*! The new folder, to write the content into; empty before open. */
    const std::string& folder() const;

    /*!
     Flushes everything written to the disk (the whole file system's writes,
     in one wait), then puts the new folder in the target's place. A folder already there is
     swapped out in one step where the file system can (otherwise moved aside
     first and moved back should the new one not take its place) and then
     removed. Answers false, with the reason in error, when the new folder did
     not take the target's place (the target is then as it was), or when the
     old folder could not be removed afterwards (error names where it was left).
    */
    bool commit(std::string& error);

private:
    bool moveAsideAndReplace(std::string& error);

    std::string path;
    std::string newFolder;
};

} // namespace platform

#endif
