#ifndef PLATFORM_OPENEDFILE_H
#define PLATFORM_OPENEDFILE_H

#include <cstddef>
#include <string>

#include "platform/PathBeneath.h"

namespace platform {

/*!
 @class OpenedFile
 A regular file opened for reading, and the place where the file opened
 really lies: its path read back from the open descriptor, with every link
 on the way resolved as the system resolved them for the open. What is
 decided by that place holds for what is read from the descriptor, however
 the links on the way change meanwhile. Closed when the object goes, unless
 its descriptor was handed over. Any thread.
*/
class OpenedFile {
public:
    OpenedFile() = default;
    ~OpenedFile();
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    /*!
     Opens the file at path (closing the one held before). False, with the
     reason in error and nothing held, when it cannot be opened, is no
     regular file (a folder, a pipe or a device: a read of it could block or
     never end), or the place it lies at cannot be told.
    */
    bool open(const std::string& path, std::string& error);

    /*!
     Opens the file that path names beneath folder, found as PathBeneath
     finds it: nothing outside the folder is opened or looked at, and only a
     regular file is opened at all. False, with the reason in error and
     nothing held, as open; found tells what the walk found: LEADS_OUT,
     NOT_FOUND when nothing is there or it is no regular file, FOUND for a
     regular file (which may still fail to open).
    */
    bool openBeneath(const std::string& folder, const std::string& path, PathBeneath::Outcome& found,
                     std::string& error);

    bool isOpen() const;
    /*! The descriptor, -1 when nothing is held. */
    int getDescriptor() const;
    /*! Where the file opened lies: an absolute path without links, empty when nothing is held. */
    const std::string& getRealPath() const;
    /*!
     A path that opens the very file held once more, for a library that
     opens files only by name: whatever becomes of the links that led to the
     file, it names this file for as long as this object holds it (and,
     once the object lets go, whatever file takes its descriptor's number).
     Empty when nothing is held.
    */
    std::string getReopeningPath() const;
    /*! The file's size in bytes when it was opened. */
    unsigned long long getSize() const;
    /*! Reads the file from where its descriptor stands to its end into bytes; false, with why in error, when a read
     * fails. */
    bool readRest(std::string& bytes, std::string& error);
    /*!
     Reads up to length bytes from where the descriptor stands into into,
     fewer only at the file's end; count says how many. False, with why in
     error, when a read fails.
    */
    bool read(void* into, std::size_t length, std::size_t& count, std::string& error);
    /*! Hands the descriptor to the caller, who closes it; nothing is held from then on. */
    int release();

private:
    // Holds opened when it is a regular file whose place can be told; closes it otherwise.
    bool adopt(int opened, std::string& error);
    void close();

    int descriptor = -1;
    std::string realPath;
    unsigned long long size = 0;
};

} // namespace platform

#endif
