#ifndef COM_TESSARINE_CORE_IO_ABSTRACTFILESYSTEM_H
#define COM_TESSARINE_CORE_IO_ABSTRACTFILESYSTEM_H

#include <cstdint>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/io/FileSystem.h"

namespace com {
namespace tessarine {
namespace core {
namespace io {

/*!
 @class AbstractFileSystem
 Every FileSystem operation, on top of the two that only the platform knows:
 isAvailable and the root folder of each storage kind (getStoragePath).

 A path is confined to its root: it is put in its normal form without asking
 the operating system, and a path that ".." leads out of the root is refused
 (an IllegalArgumentException, or for the queries and deleteFile no answer
 and a logged warning). The kind's own root is never deleted, and the
 application package is never written.

 Every failure is an exception of the Exception family with the operation's
 own text, the file-system and pattern libraries' errors included (a folder
 on the way that a file stands in for, a name too long, an invalid pattern):
 a caller that catches the system's exceptions is never ended by another.

 The listings call exists, and loadTextFile calls loadFile, through this
 object, so a subclass that overrides those changes them too. Holds no state.
*/
class AbstractFileSystem : public Object, public FileSystem {
    QPLX_CLASS_OBJECT
public:
    ~AbstractFileSystem() override;

    std::string getFullPath(StorageType storage, const std::string& path) const override;
    bool exists(StorageType storage, const std::string& path) const override;
    SPData loadFile(StorageType storage, const std::string& path) const override;
    void saveFile(StorageType storage, const std::string& path, const SPData& data) const override;
    void saveFileWith(StorageType storage, const std::string& path, const FileWriter& write) const override;
    void deleteFile(StorageType storage, const std::string& path) const override;
    bool isFile(StorageType storage, const std::string& path) const override;
    uint64 getFileSize(StorageType storage, const std::string& path) const override;
    std::string loadTextFile(StorageType storage, const std::string& path,
                             util::StringEncoding* encodingOut) const override;
    void createDirectory(StorageType storage, const std::string& path) const override;
    std::vector<std::string> listContentsOfDirectory(StorageType storage, const std::string& dir,
                                                     const std::string& pattern, bool filesOnly, bool directoriesOnly,
                                                     bool fullPaths) const override;
    void listContentsOfDirectoryRecursive(std::vector<std::string>& out, StorageType storage, const std::string& dir,
                                          const std::string& pattern, bool filesOnly, bool directoriesOnly,
                                          bool fullPaths) const override;
    bool isDirectory(StorageType storage, const std::string& path) const override;

    /*!
     The whole file at an operating-system path, in a new Data that owns its
     bytes; an empty file gives an empty Data. Throws IllegalArgumentException
     "Cannot open the given '<path>' file path." when it is missing or no
     regular file, and IllegalStateException when its size is unknown or too
     large for a Data ("Cannot reserve enough memory ..."), or when it cannot
     be read whole, or holds more than its size said.
    */
    static SPData loadFile(const std::string& fullPath);

    /*!
     Replaces the file at an operating-system path with data's bytes (none
     gives an empty file), creating its missing folders. The bytes go to a new
     file in the same folder that then takes the old one's place, so the old
     file is untouched unless the new one was written completely; a link is
     written through. The new file is on the disk before it takes the old
     one's place, and the folder's entries after, so that a power loss
     leaves the old file or the new one, never an empty one. Throws
     NullPointerException for no data, IllegalArgumentException when the file
     cannot be created or replaced, IllegalStateException when the bytes
     cannot be written or flushed to the disk (when only the folder could not
     be flushed, the new bytes are in place but may not survive a power
     loss).
    */
    static void saveFile(const std::string& fullPath, const SPData& data);

    /*! As saveFile with data, with the bytes that write puts in the new file. */
    static void saveFileWith(const std::string& fullPath, const FileWriter& write);

private:
    struct Location;

    // The operating-system path that a save to path in storage writes; throws the save's exceptions when there is
    // none.
    std::string saveFileLocation(StorageType storage, const std::string& path) const;

    // What the error messages of saveFileThrough name when the writer's length is not known before it writes.
    static const uint64 BYTES_WRITTEN = UINT64_MAX;

    // The save of both saveFile and saveFileWith; its error messages name blockLength bytes, or for BYTES_WRITTEN
    // those the writer wrote.
    static void saveFileThrough(const std::string& fullPath, const FileWriter& write, uint64 blockLength);

    // The operating-system path of a path inside a storage kind; answers false, with the reason in location and
    // no exception, for a kind without a root or a path that leads out of it. The public operations throw the
    // reason themselves, so that its message names the operation the caller used.
    bool locate(StorageType storage, const std::string& path, Location& location) const;

    // As locate, logging a warning where locate answers false.
    bool locateOrWarn(StorageType storage, const std::string& path, Location& location) const;

    void listContents(std::vector<std::string>& out, StorageType storage, const std::string& dir,
                      const std::string& pattern, bool filesOnly, bool directoriesOnly, bool fullPaths,
                      bool recursive) const;
};

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com

#endif
