/*
 * Decides whether a path that a game wants to write may be used, and gives back the full path if
 * so. gameWritePath confines the path to its storage root, follows its links to a real place and
 * takes the status of the file there, if there is one. isKeptFile then holds both against the rows
 * of KEPT_FILES, and a match ends in an exception.
 */
#include "com/tessarine/core/io/HostFiles.h"

#include <sys/stat.h>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "platform/FolderLock.h"
#include "platform/SaveTemporaryFile.h"
#include "platform/StorageFolders.h"

namespace com {
namespace tessarine {
namespace core {
namespace io {

namespace fs = boost::filesystem;

const char HostFiles::LOCAL_STORAGE[] = "ls.cdf";
const char HostFiles::LOCAL_STORAGE_TEMPORARY[] = "ls_tmp.cdf";
const char HostFiles::PREFERENCES[] = "QPLXPreferences.cf";
const char HostFiles::RESOURCE_LIST[] = "ResourcesConfig.cf";
const char HostFiles::CANVAS_PICTURE[] = "qplx_canvasToDataURL.png";
const char HostFiles::ANALYTICS[] = "__analytics__";
const char HostFiles::SOUND_DOWNLOADS[] = "URLResources";

namespace {

// One of the host's files: a name at the root of a storage kind; for a folder, everything in it too.
struct KeptFile {
    FileSystem::StorageType storage;
    const char* name;
    bool folder;
};

// Only the rows here are compared, so a new name constant protects nothing until it has a row with
// its storage kind.
const KeptFile KEPT_FILES[] = {
    {FileSystem::INTERNAL_STORAGE, platform::FolderLock::FILE_NAME, false},
    {FileSystem::INTERNAL_STORAGE, platform::StorageFolders::MARK, false},
    {FileSystem::INTERNAL_STORAGE, HostFiles::LOCAL_STORAGE, false},
    {FileSystem::INTERNAL_STORAGE, HostFiles::LOCAL_STORAGE_TEMPORARY, false},
    {FileSystem::INTERNAL_STORAGE, HostFiles::PREFERENCES, false},
    {FileSystem::INTERNAL_STORAGE, HostFiles::RESOURCE_LIST, false},
    {FileSystem::TEMPORARY_STORAGE, HostFiles::CANVAS_PICTURE, false},
    {FileSystem::TEMPORARY_STORAGE, HostFiles::ANALYTICS, false},
    {FileSystem::TEMPORARY_STORAGE, HostFiles::SOUND_DOWNLOADS, true},
};

// An inode number is unique only within its device, so both must match.
bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the file at real (a real place), which is target when it exists, is one the host keeps.
bool isKeptFile(const FileSystem& files, const fs::path& real, const struct stat* target) {
    // The name alone decides here, before a root is looked up, so the rule holds in every folder.
    if (platform::SaveTemporaryFile::isTemporaryName(real.filename().string())) {
        return true;
    }
    for (const KeptFile& kept : KEPT_FILES) {
        boost::system::error_code error;
        // The root is resolved because real is: with /data a link to /mnt/d, real reads
        // /mnt/d/ls.cdf and would never equal /data/ls.cdf.
        const fs::path root = fs::canonical(files.getStoragePath(kept.storage), error);
        if (error) {
            continue; // a kind without its folder holds none of the host's files
        }
        const fs::path place = root / kept.name;
        // For the sounds folder, URLResources/a/b is kept but URLResources2/b is not, since whole
        // elements are compared.
        if (real == place || (kept.folder && StorageConfinement::liesIn(real.string(), place.string()))) {
            return true;
        }
        struct stat status;
        // Catches a hard link, whose place differs while its inode is the same. A kept file that
        // does not exist yet fails stat and can match by place only.
        if (target != nullptr && stat(place.c_str(), &status) == 0 && sameFile(status, *target)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string HostFiles::gameWritePath(const FileSystem& files, FileSystem::StorageType storage,
                                     const std::string& path) {
    const std::string fullPath = StorageConfinement(files).confine(storage, path);
    boost::system::error_code error;
    // The weak form accepts a path whose last elements do not exist, as when a game writes a new
    // file.
    const fs::path real = fs::weakly_canonical(fullPath, error);
    if (error) {
        QPLX_THROW(IllegalArgumentException,
                   "The path '" + std::string(path.c_str()) + "' cannot be followed: " + error.message() + ".");
    }
    struct stat status;
    const bool exists = stat(fullPath.c_str(), &status) == 0;
    if (isKeptFile(files, real, exists ? &status : nullptr)) {
        QPLX_THROW(IllegalArgumentException, "The file '" + std::string(path.c_str()) +
                                                 "' is one the host keeps in the game's storage: a game never "
                                                 "writes it.");
    }
    return fullPath;
}

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com
