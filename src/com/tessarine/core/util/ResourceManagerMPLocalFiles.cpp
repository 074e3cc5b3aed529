// The resource manager's files: where a resource's file is found in the
// storage kinds, and its bytes.

#include "com/tessarine/core/util/ResourceManagerMP.h"

#include <boost/filesystem/path.hpp>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "com/tessarine/core/util/ResourceForwardChain.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

typedef io::FileSystem FileSystem;

// The path operator puts in a separator only where the root lacks one: "/data" and "/data/" with
// "a/b.png" both give "/data/a/b.png".
std::string join(const std::string& root, const std::string& fileName) {
    return (boost::filesystem::path(root) / fileName).string();
}

} // namespace

// The first storage that yields readable data wins, so a file in external storage hides one of the
// same name in the three others. A file that exists but cannot be loaded counts as missing, and
// the search goes on.
SPData ResourceManagerMP::findUndeclared(const std::string& id) const {
    static const FileSystem::StorageType searchOrder[] = {FileSystem::EXTERNAL_STORAGE, FileSystem::INTERNAL_STORAGE,
                                                          FileSystem::TEMPORARY_STORAGE, FileSystem::APP_STORAGE};
    for (const FileSystem::StorageType storage : searchOrder) {
        if (SPData data = readFile(storage, id)) {
            return data;
        }
    }
    // The last resort drops the folders of the id: "images/a.png" is then looked for as "a.png",
    // in the application's storage only.
    return readFile(FileSystem::APP_STORAGE, FileSystem::getFileName(id));
}

// The declared storage goes first and the application's storage stands in for it, first with the
// whole name and then without its folders. An empty pointer means that none of the three lookups
// gave data.
SPData ResourceManagerMP::findDeclared(io::FileSystem::StorageType storage, const std::string& fileName) const {
    if (SPData data = readFile(storage, fileName)) {
        return data;
    }
    if (SPData data = readFile(FileSystem::APP_STORAGE, fileName)) {
        return data;
    }
    return readFile(FileSystem::APP_STORAGE, FileSystem::getFileName(fileName));
}

// A missing file and a failed load both answer an empty pointer, which is what lets findUndeclared
// and findDeclared go on to their next place.
SPData ResourceManagerMP::readFile(io::FileSystem::StorageType storage, const std::string& path) const {
    const io::SPFileSystem fileSystem = getFileSystem();
    if (!fileSystem->exists(storage, path)) {
        return SPData();
    }
    // Something is there but may be a folder, unreadable or too large: that is not the resource either.
    try {
        return io::StorageConfinement(*fileSystem).load(storage, path);
    } catch (const Exception& exception) {
        QPLX_LOG_ERROR("The resource file '%s' cannot be read: %s", path, exception.getMessage());
        return SPData();
    }
}

// Takes the same three places in the same order as findDeclared, but tests only that something
// exists there and loads nothing. An unknown id, or a name found in none of them, gives an empty
// string.
std::string ResourceManagerMP::getResourceFullPath(const std::string& id) const {
    const std::string key = normalizeId(id);
    const auto found = resources.find(key);
    if (found == resources.end()) {
        return std::string();
    }
    const Resource* resource = found->second;
    // The first callable starts this lookup again for another id, the second finds the file of
    // this one. The second captures local variables by reference, so it must not be kept beyond
    // this call.
    return answerThroughForward(
        this, "getResourceFullPath", key, *resource, [this](const std::string& to) { return getResourceFullPath(to); },
        [&] {
            const io::SPFileSystem fileSystem = getFileSystem();
            const std::string fileName = translation.translate(key);
            if (fileSystem->exists(resource->storage, fileName)) {
                return join(fileSystem->getStoragePath(resource->storage), fileName);
            }
            if (fileSystem->exists(FileSystem::APP_STORAGE, fileName)) {
                return join(fileSystem->getStoragePath(FileSystem::APP_STORAGE), fileName);
            }
            const std::string lastName = FileSystem::getFileName(fileName);
            if (fileSystem->exists(FileSystem::APP_STORAGE, lastName)) {
                return join(fileSystem->getStoragePath(FileSystem::APP_STORAGE), lastName);
            }
            return std::string();
        });
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
