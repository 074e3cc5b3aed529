#ifndef COM_TESSARINE_CORE_IO_STORAGECONFINEMENT_H
#define COM_TESSARINE_CORE_IO_STORAGECONFINEMENT_H

#include <string>

#include "com/tessarine/core/io/FileSystem.h"
#include "platform/OpenedFile.h"

namespace com {
namespace tessarine {
namespace core {
namespace io {

/*!
 @class StorageConfinement
 Keeps the reads that a game asks for inside the application's storage roots
 (the package, the data folder and the temporary folder of the file system
 given): a file is read only when its path stays inside its root, both as
 written (no ".." leads out of it, the file system's own rule) and with the
 links on its way resolved, so that a link inside the package cannot lend a
 game a file from elsewhere on the machine. The links are resolved beneath
 the root (platform::PathBeneath): a link that leads out is followed as text
 only, so nothing outside is ever opened, not even to be refused.

 Every refusal is an IllegalArgumentException whose message names the path.
 Holds only a reference to the file system, which must outlive it. Any thread.
*/
class StorageConfinement {
public:
    /*! Where a file lies: its storage kind, its path inside the kind and its full path, in normal form. */
    struct Location {
        FileSystem::StorageType storage = FileSystem::APP_STORAGE;
        std::string path;
        std::string fullPath;
    };

    explicit StorageConfinement(const FileSystem& fileSystem);

    /*!
     The full path of path inside storage, in normal form. Throws when ".."
     leads out of the root ("The path '<path>' leads out of its storage
     root.") or when the file or a folder on its way is a link whose target
     lies outside the root ("... leads out of its storage root through a
     link."). A path that does not exist is not refused: reading it fails.
    */
    std::string confine(FileSystem::StorageType storage, const std::string& path) const;

    /*!
     The storage kind of an absolute path: the first kind, in the order
     package, internal, external, temporary, whose root the path begins with
     (whole elements); the rest is the path inside it, confined as above.
     Throws "The path '<path>' lies outside the application's storage roots."
     when no root holds it.
    */
    Location locate(const std::string& fullPath) const;

    /*!
     Opens the file at path inside storage for reading: ".." may not lead
     out of the root (as confine), and the file is looked up beneath the
     root's folder element by element, so that a link out of it (to a file,
     a pipe or a device) is refused without anything outside being opened.
     Only a regular file is opened, and the very one looked at: a link
     changed between the look-up and the read cannot lend a file from
     elsewhere, and what is read is what was opened. Nothing lists a folder.
     Throws an IllegalArgumentException for a path that leads out ("The path
     '<path>' leads out of its storage root through a link.", or confine's
     other texts), and an IllegalStateException ("The file '<path>' cannot
     be read: <why>.") for one that cannot be opened (missing, a folder, a
     pipe or device inside the root, or a place that cannot be told).
    */
    platform::OpenedFile open(FileSystem::StorageType storage, const std::string& path) const;

    /*!
     As open, except for a path that names no regular file inside its root
     (nothing is there, or a folder, a pipe or a device is): the file given
     back then holds nothing. So the walk beneath the root is the only look
     at a path that may not be there. Throws as open does otherwise.
    */
    platform::OpenedFile openIfFile(FileSystem::StorageType storage, const std::string& path) const;

    /*!
     The bytes of the file at path inside storage, read from the file open
     opens. Throws as open does, and an IllegalStateException ("The file
     '<path>' cannot be read: <why>.") when a read fails or the file holds
     more bytes than a Data may.
    */
    SPData load(FileSystem::StorageType storage, const std::string& path) const;

    /*! The bytes of a file that open opened, read whole; throws as load does, naming path in its messages. */
    static SPData readAll(platform::OpenedFile& file, const std::string& path);

    /*! The file at an absolute path opened as open does, its storage kind found as locate finds it. */
    platform::OpenedFile openLocated(const std::string& fullPath) const;

    /*! Whether path's elements begin with all of folder's: "/a" holds "/a/b", not "/ab". Both in normal form. */
    static bool liesIn(const std::string& path, const std::string& folder);

    /*! Whether text is a "file://" URL. */
    static bool isFileURL(const std::string& text);

    /*!
     The local path a "file://" URL names: what follows its host, up to a
     query or fragment, percent-decoded. Throws "The address '<url>' names no
     file of this machine." when its host is neither empty nor "localhost",
     or its path is not absolute.
    */
    static std::string pathOfFileURL(const std::string& url);

private:
    // Opens as open does; a path that names no regular file throws only when missingThrows is true.
    platform::OpenedFile openBeneathRoot(FileSystem::StorageType storage, const std::string& path,
                                         bool missingThrows) const;

    // The part of a full path that lies beneath its kind's root.
    std::string insideRoot(FileSystem::StorageType storage, const std::string& fullPath) const;

    // The storage kind and path inside it of an absolute path, as locate finds them, without confining it.
    Location kindOf(const std::string& fullPath) const;

    const FileSystem& fileSystem;
};

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com

#endif
