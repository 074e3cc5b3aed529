/*
 * Maps each kind of storage to a folder that the platform provides, asking for it anew on every
 * call, and logs when the platform has none to give.
 */
#include "ios/com/tessarine/core/io/IOSFileSystem.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "platform/StorageFolders.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::io::IOSFileSystem)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace io {

using ::platform::StorageFolders;

bool IOSFileSystem::isAvailable() const {
    return true;
}

std::string IOSFileSystem::getStoragePath(StorageType storage) const {
    std::string folder;
    switch (storage) {
    case APP_STORAGE:
        folder = StorageFolders::getApplicationPackageFolder();
        break;
    case INTERNAL_STORAGE:
    case EXTERNAL_STORAGE:
        folder = StorageFolders::getDataFolder();
        break;
    case TEMPORARY_STORAGE:
        folder = StorageFolders::getTemporaryFolder();
        break;
    default:
        // Returns before the check below, so a value outside the known kinds gives the empty text
        // without an error in the log.
        return std::string();
    }
    // Reached only for a known storage kind, where an empty folder means that the platform failed
    // to provide one.
    if (folder.empty()) {
        QPLX_LOG_ERROR("There is no folder for the storage type %d.", static_cast<int>(storage));
    }
    return folder;
}

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
