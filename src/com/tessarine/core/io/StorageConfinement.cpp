#include "com/tessarine/core/io/StorageConfinement.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/path.hpp>
#include <limits>
#include <memory>
#include <new>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "platform/PathBeneath.h"

namespace com {
namespace tessarine {
namespace core {
namespace io {

namespace fs = boost::filesystem;

namespace {

const std::string FILE_SCHEME = "file://";

// The kinds a path may lie in, in the order they are tried: the first whose root holds the path is its kind. A
// root is asked for (and the platform makes its folder) only when those before it do not hold the path.
const FileSystem::StorageType KINDS[] = {FileSystem::APP_STORAGE, FileSystem::INTERNAL_STORAGE,
                                         FileSystem::EXTERNAL_STORAGE, FileSystem::TEMPORARY_STORAGE};

// text with each run of separators written as one: the operating system reads them so.
std::string singleSeparators(const std::string& text) {
    std::string single;
    single.reserve(text.size());
    for (const char c : text) {
        if (c != '/' || single.empty() || single.back() != '/') {
            single += c;
        }
    }
    return single;
}

} // namespace

StorageConfinement::StorageConfinement(const FileSystem& fileSystem) : fileSystem(fileSystem) {
}

std::string StorageConfinement::confine(FileSystem::StorageType storage, const std::string& path) const {
    // The file system's own rule: ".." may not climb above the root.
    const std::string fullPath = fileSystem.getFullPath(storage, path);
    std::string why;
    const platform::PathBeneath::Outcome outcome =
        platform::PathBeneath::find(fileSystem.getStoragePath(storage), insideRoot(storage, fullPath), why);
    // A path that is not found (or a kind without its root folder) is left for the read to fail.
    if (outcome == platform::PathBeneath::LEADS_OUT) {
        QPLX_THROW(IllegalArgumentException,
                   "The path '" + std::string(path.c_str()) + "' leads out of its storage root through a link.");
    }
    return fullPath;
}

StorageConfinement::Location StorageConfinement::locate(const std::string& fullPath) const {
    Location location = kindOf(fullPath);
    location.fullPath = confine(location.storage, location.path);
    return location;
}

StorageConfinement::Location StorageConfinement::kindOf(const std::string& fullPath) const {
    const std::string path = singleSeparators(fullPath.c_str());
    for (const FileSystem::StorageType kind : KINDS) {
        std::string root = singleSeparators(fileSystem.getStoragePath(kind));
        if (root.size() > 1 && root.back() == '/') {
            root.pop_back();
        }
        // The root's own elements, whole: "/games/a" holds "/games/a/x", not "/games/ab".
        const bool holds = !root.empty() && path.compare(0, root.size(), root) == 0 &&
                           (path.size() == root.size() || path[root.size()] == '/' || root == "/");
        if (holds) {
            Location location;
            location.storage = kind;
            location.path = path.substr(root.size());
            if (!location.path.empty() && location.path.front() == '/') {
                location.path.erase(0, 1);
            }
            return location;
        }
    }
    QPLX_THROW(IllegalArgumentException, "The path '" + path + "' lies outside the application's storage roots.");
}

platform::OpenedFile StorageConfinement::open(FileSystem::StorageType storage, const std::string& path) const {
    return openBeneathRoot(storage, path, true);
}

platform::OpenedFile StorageConfinement::openIfFile(FileSystem::StorageType storage, const std::string& path) const {
    return openBeneathRoot(storage, path, false);
}

platform::OpenedFile StorageConfinement::openBeneathRoot(FileSystem::StorageType storage, const std::string& path,
                                                         bool missingThrows) const {
    // The file system's own rule: ".." may not climb above the root.
    const std::string fullPath = fileSystem.getFullPath(storage, path);
    platform::OpenedFile file;
    platform::PathBeneath::Outcome found = platform::PathBeneath::NOT_FOUND;
    std::string why;
    if (!file.openBeneath(fileSystem.getStoragePath(storage), insideRoot(storage, fullPath), found, why)) {
        if (found == platform::PathBeneath::LEADS_OUT) {
            QPLX_THROW(IllegalArgumentException,
                       "The path '" + std::string(path.c_str()) + "' leads out of its storage root through a link.");
        }
        if (found == platform::PathBeneath::NOT_FOUND && !missingThrows) {
            return file;
        }
        QPLX_THROW(IllegalStateException, "The file '" + std::string(path.c_str()) + "' cannot be read: " + why + ".");
    }
    return file;
}

SPData StorageConfinement::load(FileSystem::StorageType storage, const std::string& path) const {
    platform::OpenedFile file = open(storage, path);
    return readAll(file, path);
}

SPData StorageConfinement::readAll(platform::OpenedFile& file, const std::string& path) {
    const auto cannotRead = [&path](const std::string& why) {
        QPLX_THROW(IllegalStateException, "The file '" + std::string(path.c_str()) + "' cannot be read: " + why + ".");
    };
    // A Data holds at most 32 bits of length: a larger file is refused before its bytes are read.
    const uint64 largest = std::numeric_limits<uint32>::max();
    if (file.getSize() > largest) {
        cannotRead("it holds " + std::to_string(file.getSize()) + " bytes, more than " + std::to_string(largest));
    }
    const uint32 length = static_cast<uint32>(file.getSize());
    SPData data;
    try {
        data = std::make_shared<Data>(length);
    } catch (const std::bad_alloc&) {
        cannotRead("there is no memory for its " + std::to_string(length) + " bytes");
    }
    // Read straight into the Data; a file that holds more or fewer bytes than it did when opened would come back
    // cut short or padded.
    std::size_t count = 0;
    std::size_t beyond = 0;
    char probe = 0;
    std::string why;
    if (!file.read(data->getBytes(), length, count, why) || !file.read(&probe, 1, beyond, why)) {
        cannotRead(why);
    }
    if (count != length || beyond != 0) {
        cannotRead("its size changed while it was read");
    }
    return data;
}

std::string StorageConfinement::insideRoot(FileSystem::StorageType storage, const std::string& fullPath) const {
    // The file system writes a full path as its root followed by the path inside it.
    const std::string root = fileSystem.getStoragePath(storage);
    return fullPath.compare(0, root.size(), root) == 0 ? fullPath.substr(root.size()) : fullPath;
}

platform::OpenedFile StorageConfinement::openLocated(const std::string& fullPath) const {
    const Location location = kindOf(fullPath);
    return open(location.storage, location.path);
}

bool StorageConfinement::liesIn(const std::string& path, const std::string& folder) {
    const fs::path whole(path);
    fs::path::const_iterator element = whole.begin();
    for (const fs::path& wanted : fs::path(folder)) {
        if (element == whole.end() || *element != wanted) {
            return false;
        }
        ++element;
    }
    return true;
}

bool StorageConfinement::isFileURL(const std::string& text) {
    return boost::algorithm::istarts_with(text, FILE_SCHEME);
}

std::string StorageConfinement::pathOfFileURL(const std::string& url) {
    const std::string rest = isFileURL(url) ? url.substr(FILE_SCHEME.size()) : std::string();
    const std::string::size_type pathStart = rest.find('/');
    const std::string host = rest.substr(0, pathStart);
    if (pathStart == std::string::npos || (!host.empty() && !boost::algorithm::iequals(host, "localhost"))) {
        QPLX_THROW(IllegalArgumentException, "The address '" + url + "' names no file of this machine.");
    }
    const std::string path = rest.substr(pathStart, rest.find_first_of("?#", pathStart) - pathStart);
    return util::StringUtils::percentDecode(path);
}

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com
