#ifndef COM_TESSARINE_CORE_IO_HOSTFILES_H
#define COM_TESSARINE_CORE_IO_HOSTFILES_H

#include <string>

#include "com/tessarine/core/io/FileSystem.h"

namespace com {
namespace tessarine {
namespace core {
namespace io {

/*!
 @class HostFiles
 The files the host keeps in a game's storage, and the one rule for every
 file a game names to be written: it never replaces one of them.

 In the data folder (internal storage, which external storage shares) the
 host keeps the lock that keeps a second copy of the game out
 (platform::FolderLock), the mark of the package whose folder it is
 (platform::StorageFolders::MARK), the localStorage store and its temporary
 twin, the preferences and a downloaded resource list; in the temporary folder the
 picture a canvas is read back through, the analytics and the folder of
 downloaded sounds; anywhere, the temporary files of saves under way
 (platform::SaveTemporaryFile). Their owners take their names from here.

 The rule decides by the real file: the path as the file system places it,
 then with every link on its way and the file itself followed, compared with
 the real places of the host's files; a file that exists is also compared by
 its identity (device and inode), so that a second name of it is refused as
 well. A path that leads out of its root, as written or through a link, is
 refused as StorageConfinement refuses it. Holds no state; any thread.
*/
class HostFiles {
public:
    /*! The localStorage store, in internal storage. */
    static const char LOCAL_STORAGE[];
    /*! The localStorage store's temporary twin, in internal storage. */
    static const char LOCAL_STORAGE_TEMPORARY[];
    /*! The preferences, in internal storage. */
    static const char PREFERENCES[];
    /*! A resource list downloaded in place of the package's, in internal storage. */
    static const char RESOURCE_LIST[];
    /*! The picture a canvas is read back through, in temporary storage. */
    static const char CANVAS_PICTURE[];
    /*! The analytics of the session, in temporary storage. */
    static const char ANALYTICS[];
    /*! The folder of downloaded sounds, in temporary storage. */
    static const char SOUND_DOWNLOADS[];

    /*!
     The full path that a game's write of path in storage is to go to. Throws
     IllegalArgumentException "The file '<path>' is one the host keeps in the
     game's storage: a game never writes it." when it is one of the host's
     files by any name, and the file system's or StorageConfinement's
     exception for a path it refuses.
    */
    static std::string gameWritePath(const FileSystem& files, FileSystem::StorageType storage, const std::string& path);
};

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com

#endif
