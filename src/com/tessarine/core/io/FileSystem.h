#ifndef COM_TESSARINE_CORE_IO_FILESYSTEM_H
#define COM_TESSARINE_CORE_IO_FILESYSTEM_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/StringEncoding.h"

namespace com {
namespace tessarine {
namespace core {
namespace io {

class FileSystem;
typedef std::shared_ptr<FileSystem> SPFileSystem;

/*!
 @class FileSystem
 Every file the system reads or writes is named by a storage kind and a path
 inside it. Paths are byte strings with '/' as the only separator, relative to
 the kind's root (a leading '/' also means the root); they may not lead out of
 that root. Files are read and written whole.

 The application keeps one implementation, which derives from Object first and
 from FileSystem second (usually through AbstractFileSystem). Every operation
 is synchronous and may be called from any thread.
*/
class FileSystem {
public:
    /*! Where a file lives. Configuration files and scripts carry the number. */
    enum StorageType : int32 {
        /*! The application package: read-only through this interface. */
        APP_STORAGE = 0,
        /*! The application's private, persistent documents. */
        INTERNAL_STORAGE = 1,
        /*! Shared storage; the same folder as INTERNAL_STORAGE on the current platforms. */
        EXTERNAL_STORAGE = 2,
        /*! Temporary files, which the system may remove between runs. */
        TEMPORARY_STORAGE = 3
    };

    /*! What getFileType reads from leading bytes. The hundreds group the kinds: images, video, audio, archives. */
    enum FileFormat : int32 {
        FILE_FORMAT_JPEG = 100,
        FILE_FORMAT_PNG = 101,
        FILE_FORMAT_GIF = 102,
        FILE_FORMAT_BMP = 103,
        FILE_FORMAT_QUICKTIME = 201,
        FILE_FORMAT_MPEG4 = 202,
        FILE_FORMAT_MPEG = 203,
        FILE_FORMAT_FLV = 204,
        FILE_FORMAT_MP3 = 301,
        FILE_FORMAT_ASF = 302,
        FILE_FORMAT_FLAC = 303,
        FILE_FORMAT_ZIP = 401,
        FILE_FORMAT_GZIP = 402,
        FILE_FORMAT_RAR = 403,
        FILE_FORMAT_XML = 1001,
        FILE_FORMAT_COMPRESSED_FLASH = 1101,
        FILE_FORMAT_UNKNOWN = 99999
    };

    virtual ~FileSystem();

    /*! Whether the platform's file system can be used; every current platform answers true. */
    virtual bool isAvailable() const = 0;

    /*!
     The root folder of a storage kind, without a trailing separator; the empty
     text for a value that is no storage kind. Never throws.
    */
    virtual std::string getStoragePath(StorageType storage) const = 0;

    /*!
     The path handed to the operating system: the root joined with the path in
     its normal form ("." and empty elements dropped, ".." applied). Throws
     IllegalArgumentException when the path leads out of the root or the kind
     has no root.
    */
    virtual std::string getFullPath(StorageType storage, const std::string& path) const = 0;

    /*! True when something (file, folder or other) is there and its status could be read. Never throws. */
    virtual bool exists(StorageType storage, const std::string& path) const = 0;

    /*!
     A new Data owning the whole file's bytes (empty for an empty file).
     Throws IllegalArgumentException when the file cannot be opened,
     IllegalStateException when it cannot be held or read.
    */
    virtual SPData loadFile(StorageType storage, const std::string& path) const = 0;

    /*!
     Replaces the whole file with data's bytes, creating missing folders. The
     old file stays as it was unless the new one was written completely.
     Throws IllegalStateException for APP_STORAGE or a failed write,
     IllegalArgumentException when the file cannot be created.
    */
    virtual void saveFile(StorageType storage, const std::string& path, const SPData& data) const = 0;

    /*!
     What writes a file's new bytes into the open file it is handed, for a
     save of bytes made as they are written: false when a write failed. It
     may throw; the old file then stays as it was and the exception passes.
    */
    typedef std::function<bool(std::FILE* file)> FileWriter;

    /*!
     As saveFile, with the bytes that write puts in the file, so that a large
     file is written without being held whole first.
    */
    virtual void saveFileWith(StorageType storage, const std::string& path, const FileWriter& write) const = 0;

    /*!
     Removes a file, or a folder with everything under it. Throws
     IllegalStateException for APP_STORAGE; is silent on every other failure,
     and never removes a storage root itself.
    */
    virtual void deleteFile(StorageType storage, const std::string& path) const = 0;

    /*! True when the path is a regular file (links followed). Never throws. */
    virtual bool isFile(StorageType storage, const std::string& path) const = 0;

    /*! The size in bytes of a regular file; 0 for anything else or on any error. Never throws. */
    virtual uint64 getFileSize(StorageType storage, const std::string& path) const = 0;

    /*!
     The file's bytes (through loadFile) as UTF-8 text, in the encoding the
     application's string utilities detect, which is written through
     encodingOut unless it is null. Throws as loadFile does.
    */
    virtual std::string loadTextFile(StorageType storage, const std::string& path,
                                     util::StringEncoding* encodingOut) const = 0;

    /*!
     Creates the folder and its missing parents; does nothing when anything,
     even a file, is already there. Throws IllegalStateException for
     APP_STORAGE or when the folder cannot be created.
    */
    virtual void createDirectory(StorageType storage, const std::string& path) const = 0;

    /*!
     The entries of one folder, in the order the system gives them: only
     regular files with filesOnly, only folders with directoriesOnly, and with
     a non-empty pattern only those whose whole name matches it (a Perl-style
     regular expression). Each is its name, or with fullPaths dir joined with
     its name (still relative to the root). A missing folder gives no entries;
     an invalid pattern or a path that is no readable folder throws the
     library's error.
    */
    virtual std::vector<std::string> listContentsOfDirectory(StorageType storage, const std::string& dir,
                                                             const std::string& pattern, bool filesOnly,
                                                             bool directoriesOnly, bool fullPaths) const = 0;

    /*!
     As listContentsOfDirectory, appending to out and descending into every
     folder entry not rejected by filesOnly or directoriesOnly; with fullPaths
     deeper entries carry their folders. A link that leads back into a folder
     being listed is not descended into.
    */
    virtual void listContentsOfDirectoryRecursive(std::vector<std::string>& out, StorageType storage,
                                                  const std::string& dir, const std::string& pattern, bool filesOnly,
                                                  bool directoriesOnly, bool fullPaths) const = 0;

    /*! True when the path is a folder (links followed). Never throws. */
    virtual bool isDirectory(StorageType storage, const std::string& path) const = 0;

    /*! The class object of the implementation: the same answer as its Object::getClass. */
    virtual SPClass getClass() const = 0;

    /*!
     The storage kind of its exact, case-sensitive name ("APP_STORAGE" ...).
     Any other text throws IllegalArgumentException.
    */
    static StorageType stringToStorageType(const std::string& text);

    /*! The last element of the path: "." when it ends in '/' (unless it is "/"), the whole path without a '/'. */
    static std::string getFileName(const std::string& path);

    /*! The path without its last element and the separators before it; the path itself when it has no parent. */
    static std::string getParentPath(const std::string& path);

    /*! The text after the last '.' of the whole path, not only of its last element; "" without one or when it ends the
     * path. */
    static std::string getFileExtension(const std::string& path);

    /*! The format that the leading bytes announce; FILE_FORMAT_UNKNOWN for none, and for no data. */
    static FileFormat getFileType(const SPData& data);

    static SPClass classObject;
};

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com

#endif
