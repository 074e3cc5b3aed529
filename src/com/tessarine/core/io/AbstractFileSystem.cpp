#include "com/tessarine/core/io/AbstractFileSystem.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>
#include <boost/regex.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "platform/DiskFlush.h"
#include "platform/SaveTemporaryFile.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::io::AbstractFileSystem)

namespace com {
namespace tessarine {
namespace core {
namespace io {

namespace fs = boost::filesystem;

struct AbstractFileSystem::Location {
    // The storage root without trailing separators ("/" stays "/").
    std::string root;
    std::string fullPath;
    // The path names the root itself.
    bool isRoot = false;
    // Why locate refused the path.
    std::string problem;
};

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, FileCloser> FilePointer;

// Joins a name to a base the way callers compose paths: one '/' between them unless one side already has it.
std::string joinPath(const std::string& base, const std::string& name) {
    if (name.empty()) {
        return base;
    }
    if (name[0] == '/' || base.empty() || base[base.size() - 1] == '/') {
        return base + name;
    }
    return base + "/" + name;
}

std::string cannotOpenMessage(const std::string& fullPath) {
    return "Cannot open the given '" + fullPath + "' file path.";
}

std::string writingErrorMessage(uint64 length, const std::string& fullPath) {
    return "Error writing the '" + std::to_string(length) + " bytes' block to the given '" + fullPath + "' file path.";
}

// Reads the status of path into status; a failure other than the path's absence answers false, with the system's
// reason on the standard error, as a failed open tells it.
bool readStatus(const fs::path& path, fs::file_status& status) {
    boost::system::error_code error;
    status = fs::status(path, error);
    if (status.type() == fs::status_error) {
        std::fprintf(stderr, "Error: %s\n", error.message().c_str());
        return false;
    }
    return true;
}

std::string cannotReserveMessage(const std::string& size, const std::string& fullPath) {
    return "Cannot reserve enough memory (" + size + ") to read the given '" + fullPath + "' file path.";
}

// A linked folder whose real folder is the one being listed, or one above it up to the storage root, would be
// listed again inside itself for ever.
bool leadsBackIntoItself(const fs::path& link, const std::string& folder, const std::string& root) {
    boost::system::error_code error;
    const fs::path target = fs::canonical(link, error);
    if (error) {
        return true;
    }
    for (fs::path above = folder; above.string().size() >= root.size(); above = above.parent_path()) {
        const fs::path real = fs::canonical(above, error);
        if (!error && real == target) {
            return true;
        }
        if (!above.has_parent_path()) {
            break;
        }
    }
    return false;
}

} // namespace

AbstractFileSystem::~AbstractFileSystem() = default;

bool AbstractFileSystem::locate(StorageType storage, const std::string& path, Location& location) const {
    const std::string root = getStoragePath(storage);
    if (root.empty()) {
        location.problem = "The storage type " + std::to_string(storage) + " has no root folder.";
        return false;
    }
    // The operating system reads the path as a C string, so the check must too.
    const std::string text(path.c_str());
    // Resolved without the operating system, so that a path names the same place whatever exists on the way.
    std::vector<std::string> elements;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        std::string::size_type end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string element = text.substr(start, end - start);
        if (element == "..") {
            if (elements.empty()) {
                location.problem = "The path '" + text + "' leads out of its storage root.";
                return false;
            }
            elements.pop_back();
        } else if (!element.empty() && element != ".") {
            elements.push_back(element);
        }
        start = end + 1;
    }

    location.root = root;
    while (location.root.size() > 1 && location.root[location.root.size() - 1] == '/') {
        location.root.erase(location.root.size() - 1);
    }
    location.fullPath = root;
    location.isRoot = elements.empty();
    if (!location.isRoot) {
        std::string relative;
        for (const std::string& element : elements) {
            relative = joinPath(relative, element);
        }
        location.fullPath = joinPath(root, relative);
        // "dir/" still says that a folder is meant.
        if (text[text.size() - 1] == '/') {
            location.fullPath += '/';
        }
    }
    return true;
}

bool AbstractFileSystem::locateOrWarn(StorageType storage, const std::string& path, Location& location) const {
    if (!locate(storage, path, location)) {
        QPLX_LOG_WARNING(location.problem);
        return false;
    }
    return true;
}

std::string AbstractFileSystem::getFullPath(StorageType storage, const std::string& path) const {
    Location location;
    if (!locate(storage, path, location)) {
        QPLX_THROW(IllegalArgumentException, location.problem);
    }
    return location.fullPath;
}

bool AbstractFileSystem::exists(StorageType storage, const std::string& path) const {
    Location location;
    if (!locateOrWarn(storage, path, location)) {
        return false;
    }
    boost::system::error_code error;
    const fs::file_status status = fs::status(location.fullPath, error);
    return !error && fs::exists(status);
}

SPData AbstractFileSystem::loadFile(StorageType storage, const std::string& path) const {
    Location location;
    if (!locate(storage, path, location)) {
        QPLX_THROW(IllegalArgumentException, location.problem);
    }
    return loadFile(location.fullPath);
}

void AbstractFileSystem::saveFile(StorageType storage, const std::string& path, const SPData& data) const {
    saveFile(saveFileLocation(storage, path), data);
}

void AbstractFileSystem::saveFileWith(StorageType storage, const std::string& path, const FileWriter& write) const {
    saveFileWith(saveFileLocation(storage, path), write);
}

std::string AbstractFileSystem::saveFileLocation(StorageType storage, const std::string& path) const {
    if (storage == APP_STORAGE) {
        QPLX_THROW(IllegalStateException, "Cannot write to the app storage");
    }
    Location location;
    if (!locate(storage, path, location)) {
        QPLX_THROW(IllegalArgumentException, location.problem);
    }
    return location.fullPath;
}

void AbstractFileSystem::deleteFile(StorageType storage, const std::string& path) const {
    if (storage == APP_STORAGE) {
        QPLX_THROW(IllegalStateException, "Cannot delete from the app storage");
    }
    Location location;
    if (!locateOrWarn(storage, path, location)) {
        return;
    }
    // Removing the root would take every file of the kind with it, and the folder the platform made.
    if (location.isRoot) {
        QPLX_LOG_WARNING("The root of the storage type %d is never deleted.", static_cast<int>(storage));
        return;
    }
    boost::system::error_code error;
    try {
        fs::remove_all(location.fullPath, error);
    } catch (const fs::filesystem_error&) {
        // Nothing to report: a deletion is silent whatever happens.
    }
}

bool AbstractFileSystem::isFile(StorageType storage, const std::string& path) const {
    Location location;
    if (!locateOrWarn(storage, path, location)) {
        return false;
    }
    boost::system::error_code error;
    const fs::file_status status = fs::status(location.fullPath, error);
    return !error && fs::is_regular_file(status);
}

uint64 AbstractFileSystem::getFileSize(StorageType storage, const std::string& path) const {
    Location location;
    if (!locateOrWarn(storage, path, location)) {
        return 0;
    }
    boost::system::error_code error;
    const fs::file_status status = fs::status(location.fullPath, error);
    if (error || !fs::is_regular_file(status)) {
        return 0;
    }
    const boost::uintmax_t size = fs::file_size(location.fullPath, error);
    return error ? 0 : static_cast<uint64>(size);
}

std::string AbstractFileSystem::loadTextFile(StorageType storage, const std::string& path,
                                             util::StringEncoding* encodingOut) const {
    const SPData data = loadFile(storage, path);
    const framework::SPApplication application = framework::Application::getInstance();
    const util::SPStringUtils stringUtils = application ? application->getStringUtils() : util::SPStringUtils();
    if (!stringUtils) {
        QPLX_THROW(IllegalStateException, "There are no application string utilities to decode the text with.");
    }
    return stringUtils->dataToStringDetectingEncoding(data, encodingOut);
}

void AbstractFileSystem::createDirectory(StorageType storage, const std::string& path) const {
    if (storage == APP_STORAGE) {
        QPLX_THROW(IllegalStateException, "Cannot write to the app storage");
    }
    Location location;
    if (!locate(storage, path, location)) {
        QPLX_THROW(IllegalArgumentException, location.problem);
    }
    const std::string failure = "Error creating directory '" + location.fullPath + "'.";
    fs::file_status status;
    if (!readStatus(location.fullPath, status)) {
        QPLX_THROW(IllegalStateException, failure);
    }
    if (fs::exists(status)) {
        return;
    }
    boost::system::error_code error;
    fs::create_directories(location.fullPath, error);
    if (error) {
        QPLX_THROW(IllegalStateException, failure);
    }
}

std::vector<std::string> AbstractFileSystem::listContentsOfDirectory(StorageType storage, const std::string& dir,
                                                                     const std::string& pattern, bool filesOnly,
                                                                     bool directoriesOnly, bool fullPaths) const {
    std::vector<std::string> out;
    listContents(out, storage, dir, pattern, filesOnly, directoriesOnly, fullPaths, false);
    return out;
}

void AbstractFileSystem::listContentsOfDirectoryRecursive(std::vector<std::string>& out, StorageType storage,
                                                          const std::string& dir, const std::string& pattern,
                                                          bool filesOnly, bool directoriesOnly, bool fullPaths) const {
    listContents(out, storage, dir, pattern, filesOnly, directoriesOnly, fullPaths, true);
}

bool AbstractFileSystem::isDirectory(StorageType storage, const std::string& path) const {
    Location location;
    if (!locateOrWarn(storage, path, location)) {
        return false;
    }
    boost::system::error_code error;
    const fs::file_status status = fs::status(location.fullPath, error);
    return !error && fs::is_directory(status);
}

void AbstractFileSystem::listContents(std::vector<std::string>& out, StorageType storage, const std::string& dir,
                                      const std::string& pattern, bool filesOnly, bool directoriesOnly, bool fullPaths,
                                      bool recursive) const {
    if (!exists(storage, dir)) {
        return;
    }
    Location location;
    if (!locate(storage, dir, location)) {
        QPLX_THROW(IllegalArgumentException, location.problem);
    }
    boost::regex expression;
    if (!pattern.empty()) {
        try {
            expression.assign(pattern);
        } catch (const std::runtime_error& failure) {
            QPLX_THROW(IllegalArgumentException,
                       "The pattern '" + pattern + "' is no regular expression: " + failure.what() + ".");
        }
    }
    // Matching may give up on a pattern whose matching takes too long.
    const auto matches = [&pattern, &expression](const std::string& name) {
        try {
            return pattern.empty() || boost::regex_match(name, expression);
        } catch (const std::runtime_error& failure) {
            QPLX_THROW(IllegalArgumentException, "The pattern '" + pattern + "' cannot be matched against the name '" +
                                                     name + "': " + failure.what() + ".");
        }
    };

    boost::system::error_code opening;
    const fs::directory_iterator end;
    fs::directory_iterator entry(location.fullPath, opening);
    if (opening) {
        std::fprintf(stderr, "Error: %s\n", opening.message().c_str());
        QPLX_THROW(IllegalArgumentException, cannotOpenMessage(location.fullPath));
    }
    while (entry != end) {
        const fs::path& entryPath = entry->path();
        boost::system::error_code error;
        const fs::file_status status = entry->status(error);
        const bool rejected =
            (filesOnly && !fs::is_regular_file(status)) || (directoriesOnly && !fs::is_directory(status));
        if (!rejected) {
            const std::string name = entryPath.filename().string();
            if (matches(name)) {
                out.push_back(fullPaths ? joinPath(dir, name) : name);
            }
            if (recursive && fs::is_directory(status) &&
                !(fs::is_symlink(entry->symlink_status(error)) &&
                  leadsBackIntoItself(entryPath, location.fullPath, location.root))) {
                listContentsOfDirectoryRecursive(out, storage, joinPath(dir, name), pattern, filesOnly, directoriesOnly,
                                                 fullPaths);
            }
        }
        entry.increment(error);
        if (error) {
            std::printf(recursive ? "\n error listContentsOfDirectoryRecursive: %s"
                                  : "\n error listContentsOfDirectory: %s",
                        error.message().c_str());
            break;
        }
    }
}

SPData AbstractFileSystem::loadFile(const std::string& fullPath) {
    // A folder or a pipe opens but does not read as a file, and a pipe would block the caller.
    boost::system::error_code error;
    if (!fs::is_regular_file(fs::status(fullPath.c_str(), error))) {
        QPLX_THROW(IllegalArgumentException, cannotOpenMessage(fullPath));
    }
    const FilePointer file(std::fopen(fullPath.c_str(), "rb"));
    if (!file) {
        QPLX_THROW(IllegalArgumentException, cannotOpenMessage(fullPath));
    }
    long end = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        end = std::ftell(file.get());
    }
    if (end < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        QPLX_THROW(IllegalStateException, cannotReserveMessage("an unknown number of bytes", fullPath));
    }
    // A Data holds at most 32 bits of length; a larger file must not be read cut short.
    if (static_cast<unsigned long>(end) > std::numeric_limits<uint32>::max()) {
        QPLX_THROW(IllegalStateException, cannotReserveMessage(std::to_string(end) + " bytes", fullPath));
    }
    const uint32 length = static_cast<uint32>(end);
    SPData data;
    try {
        data = std::make_shared<Data>(length);
    } catch (const std::bad_alloc&) {
        QPLX_THROW(IllegalStateException, cannotReserveMessage(std::to_string(length) + " bytes", fullPath));
    }
    // A file that holds more than its length said (it grew meanwhile, or the system cannot tell its size) would
    // come back cut short.
    if ((length != 0 && std::fread(data->getBytes(), length, 1, file.get()) != 1) || std::fgetc(file.get()) != EOF) {
        QPLX_THROW(IllegalStateException, "Error reading the '" + std::to_string(length) +
                                              " bytes' block of the given '" + fullPath + "' file path.");
    }
    return data;
}

void AbstractFileSystem::saveFile(const std::string& fullPath, const SPData& data) {
    if (!data) {
        QPLX_THROW(NullPointerException, "The given data cannot be null");
    }
    const uint32 length = data->getLength();
    saveFileThrough(
        fullPath,
        [&data, length](std::FILE* file) { return length == 0 || std::fwrite(data->getBytes(), length, 1, file) == 1; },
        length);
}

void AbstractFileSystem::saveFileWith(const std::string& fullPath, const FileWriter& write) {
    saveFileThrough(fullPath, write, BYTES_WRITTEN);
}

void AbstractFileSystem::saveFileThrough(const std::string& fullPath, const FileWriter& write, uint64 blockLength) {
    boost::system::error_code error;
    fs::path target(fullPath.c_str());
    // Saving to a link replaces the file it names, as writing into the link would, not the link.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path linked = fs::canonical(target, error);
        if (!error) {
            target = linked;
        }
    }
    const fs::path folder = target.parent_path();
    // A folder on the way that cannot be made (a file stands in its place) leaves nowhere to open the file.
    if (!folder.empty()) {
        fs::file_status folderStatus;
        if (!readStatus(folder, folderStatus)) {
            QPLX_THROW(IllegalArgumentException, cannotOpenMessage(fullPath));
        }
        if (!fs::exists(folderStatus)) {
            fs::create_directories(folder, error);
            if (error) {
                std::fprintf(stderr, "Error: %s\n", error.message().c_str());
                QPLX_THROW(IllegalArgumentException, cannotOpenMessage(fullPath));
            }
        }
    }

    // The new bytes go to a file of their own first: a crash or a full disk while writing must not cost the old
    // file. Renaming within one folder then replaces the old file in one step. The temporary file stays locked
    // until this function returns, after the rename: a start of the application that finds it meanwhile leaves it.
    platform::SaveTemporaryFile made;
    std::string cause;
    if (!made.create(folder.empty() ? "." : folder.string(), cause)) {
        std::fprintf(stderr, "Error: %s\n", cause.c_str());
        QPLX_THROW(IllegalArgumentException, cannotOpenMessage(fullPath));
    }
    const fs::path temporary = made.path();
    std::FILE* file = made.stream();
    bool written = false;
    try {
        written = write(file);
    } catch (...) {
        std::fclose(file);
        fs::remove(temporary, error);
        throw;
    }
    if (blockLength == BYTES_WRITTEN) {
        const long position = std::ftell(file);
        blockLength = position > 0 ? static_cast<uint64>(position) : 0;
    }
    // The new bytes must be on the disk before the new file takes the old one's place: after a power loss the
    // renamed file could otherwise come back empty, with the old bytes already gone.
    written = written && platform::DiskFlush::file(file);
    // Some file systems report a failed write only when the file is closed.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        fs::remove(temporary, error);
        QPLX_THROW(IllegalStateException, writingErrorMessage(blockLength, fullPath));
    }
    const fs::file_status old = fs::status(target, error);
    if (fs::is_regular_file(old)) {
        fs::permissions(temporary, old.permissions(), error);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror("Error");
        fs::remove(temporary, error);
        QPLX_THROW(IllegalArgumentException, cannotOpenMessage(fullPath));
    }
    // The rename lives in the folder's entries: until they are on the disk, a power loss can bring back the old
    // file, or no file at all for a new one. The new bytes are in place by now, but the caller must not take them
    // for kept.
    if (!platform::DiskFlush::folder(folder.empty() ? "." : folder.string())) {
        std::perror("Error");
        QPLX_THROW(IllegalStateException, writingErrorMessage(blockLength, fullPath));
    }
}

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com
