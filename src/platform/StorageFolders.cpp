#include "platform/StorageFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <vector>

#include <boost/filesystem.hpp>

#include "platform/FolderLock.h"
#include "platform/PackageIdentity.h"
#include "platform/Sha1.h"
#include "platform/SmallFile.h"

namespace platform {

namespace {

// The identity's digits that a storage folder's name carries: enough that two packages never meet by chance.
const std::size_t NAME_DIGITS = 16;

// The longest name a folder may have on the file systems of this system (NAME_MAX).
const std::size_t LONGEST_FOLDER_NAME = 255;

// What the temporary folder's name begins with: the shared temporary folder holds other programs' files too.
const char TEMPORARY_PREFIX[] = "pevrixjs-";

// What the mark of a package without an identity holds before its place's digest.
const char PLACE_MARK_WORD[] = "place ";

// The digits of a place's digest (SHA-1).
const std::size_t PLACE_DIGITS = 40;

// How a package's storage folders are named.
struct Naming {
    std::string applicationName;
    // The identity's first NAME_DIGITS digits, or those of the digest of the package's place.
    std::string digits;
    // The digits are the package's identity, which stays with it when it is moved or renamed.
    bool identified = false;
    // All the digits of the identity, or of the digest of the place.
    std::string wholeDigits;
    // The text of the mark that tells the package's data folder (StorageFolders::MARK).
    std::string mark;
};

std::mutex packageFolderMutex;
// All guarded by packageFolderMutex.
std::string packageFolder; // empty while none was set
StorageFolders::Notices notices;
std::string namedFolder; // the package folder that naming was worked out for
Naming naming;
std::set<std::string> toldOfDataFolder; // the notices about the data folder given since the package was set

// Only absolute values count: a relative one would name a different folder from each working directory.
std::string absoluteEnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string withoutTrailingSeparators(std::string folder) {
    while (folder.size() > 1 && folder[folder.size() - 1] == '/') {
        folder.erase(folder.size() - 1);
    }
    return folder;
}

// base and the relative path below it, with one separator between them.
std::string below(const std::string& base, const std::string& relative) {
    const std::string folder = withoutTrailingSeparators(base);
    return (folder == "/" ? std::string() : folder) + "/" + relative;
}

// The absolute, lexically normal form of a folder; the empty text when the working directory is unknown.
std::string absoluteFolder(const std::string& folder) {
    boost::filesystem::path path(folder);
    if (!path.is_absolute()) {
        boost::system::error_code error;
        const boost::filesystem::path base = boost::filesystem::current_path(error);
        if (error) {
            return std::string();
        }
        path = base / path;
    }
    std::string text = path.lexically_normal().string();
    // Boost keeps a trailing separator as a last "." element.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "/.") == 0) {
        text.erase(text.size() - 2);
    }
    return withoutTrailingSeparators(text);
}

std::string homeFolder() {
    const std::string home = absoluteEnvironmentValue("HOME");
    if (!home.empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::string();
}

// Makes the folder's missing parents, then the folder itself for this user alone, as the XDG rules for data
// folders ask; answers whether the folder is there.
bool makeFolder(const std::string& folder) {
    boost::system::error_code error;
    boost::filesystem::create_directories(boost::filesystem::path(folder).parent_path(), error);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return boost::filesystem::is_directory(folder, error);
}

StorageFolders::Notices currentNotices() {
    const std::lock_guard<std::mutex> lock(packageFolderMutex);
    return notices;
}

// A notice to give once no lock is held.
struct Notice {
    StorageFolders::NoticeLevel level;
    std::string text;
};

void notify(StorageFolders::NoticeLevel level, const std::string& text) {
    const StorageFolders::Notices report = currentNotices();
    if (report) {
        report(level, text);
    }
}

// Gives a notice about the data folder once for each package: the folder is asked for before every file it holds.
void notifyOnce(const Notice& notice) {
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        if (!toldOfDataFolder.insert(notice.text).second) {
            return;
        }
    }
    notify(notice.level, notice.text);
}

std::string applicationNameOf(const std::string& folder) {
    const std::string name = boost::filesystem::path(folder).filename().string();
    // The package may be the file-system root, or unknown.
    return name.empty() || name == "/" || name == "." ? std::string("application") : name;
}

// The identity of a package without an identity file of its own: a digest of where it lies, links resolved, so
// that every folder has its own and the same folder keeps it.
std::string identityOfPlace(const std::string& folder) {
    char resolved[PATH_MAX];
    const std::string place = realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
    return Sha1::hexDigest(place);
}

// How the package's storage folders are named, and what a reader should know about how it was found.
Naming namingAndWarning(const std::string& folder, std::string& warning) {
    Naming found;
    found.applicationName = applicationNameOf(folder);
    std::string identity;
    switch (PackageIdentity::read(folder, identity)) {
    case PackageIdentity::VALID:
        found.identified = true;
        break;
    case PackageIdentity::MALFORMED:
        warning = "The package's identity file " + folder + "/" + PackageIdentity::FILE_NAME +
                  " holds no identity (32 lower-case hexadecimal digits and a newline): the package's storage "
                  "folders are named after where it lies.";
        identity = identityOfPlace(folder);
        break;
    case PackageIdentity::ABSENT:
        identity = identityOfPlace(folder);
        break;
    }
    found.digits = identity.substr(0, NAME_DIGITS);
    found.wholeDigits = identity;
    found.mark = found.identified ? PackageIdentity::fileText(identity) : PLACE_MARK_WORD + identity + "\n";
    return found;
}

// prefix, the application's name and the digits, as a folder's name: the name is cut (between two characters of
// its UTF-8) so that the whole fits, which only names longer than any folder could hold need.
std::string folderName(const std::string& prefix, const Naming& named) {
    const std::size_t room = LONGEST_FOLDER_NAME - prefix.size() - 1 - named.digits.size();
    std::size_t length = named.applicationName.size();
    if (length > room) {
        length = room;
        while (length > 0 && (static_cast<unsigned char>(named.applicationName[length]) & 0xc0) == 0x80) {
            --length;
        }
    }
    return prefix + named.applicationName.substr(0, length) + "-" + named.digits;
}

bool isHexadecimalDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Whether name is a storage folder's name as they are given now ("<name>-<digits>"): such a folder belongs to the
// package whose identity (or place) gave the digits, and to no other.
bool isPresentNaming(const std::string& name) {
    if (name.size() < NAME_DIGITS + 2 || name[name.size() - NAME_DIGITS - 1] != '-') {
        return false;
    }
    for (std::size_t i = name.size() - NAME_DIGITS; i < name.size(); ++i) {
        if (!isHexadecimalDigit(name[i])) {
            return false;
        }
    }
    return true;
}

bool isRealFolder(const std::string& path, struct stat& status) {
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The mark in folder: an identity as its file holds it, or a place's digest after PLACE_MARK_WORD and a newline.
// The empty text when folder has no mark, or one that is neither (a mark cut short, by a full disk or a crash).
std::string markOf(const std::string& folder) {
    const std::size_t placeMarkSize = sizeof PLACE_MARK_WORD - 1 + PLACE_DIGITS + 1;
    std::string text;
    // One byte more than the longest mark shows a longer file.
    if (!SmallFile::read(folder + "/" + StorageFolders::MARK, placeMarkSize + 1, text)) {
        return std::string();
    }
    if (!PackageIdentity::parse(text).empty()) {
        return text;
    }
    if (text.size() != placeMarkSize || text.compare(0, sizeof PLACE_MARK_WORD - 1, PLACE_MARK_WORD) != 0 ||
        text[placeMarkSize - 1] != '\n') {
        return std::string();
    }
    for (std::size_t i = sizeof PLACE_MARK_WORD - 1; i < placeMarkSize - 1; ++i) {
        if (!isHexadecimalDigit(text[i])) {
            return std::string();
        }
    }
    return text;
}

// Who made a folder of the mark, for a reader.
std::string makerOf(const std::string& mark) {
    return mark.compare(0, sizeof PLACE_MARK_WORD - 1, PLACE_MARK_WORD) == 0
               ? "a package without an identity that lies elsewhere made it"
               : "a package of another identity made it";
}

// Marks folder as the data folder of the package named so. Written afresh rather than in place: a mark cut short
// (the disk full, a crash) reads as none, and the next start writes it again. Answers false, errno telling why,
// when the mark could not be written.
bool markFolder(const std::string& folder, const Naming& named) {
    if (markOf(folder) == named.mark) {
        return true;
    }
    const std::string mark = folder + "/" + StorageFolders::MARK;
    if (unlink(mark.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    const int descriptor = open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    const bool written =
        write(descriptor, named.mark.data(), named.mark.size()) == static_cast<ssize_t>(named.mark.size());
    const int writeError = errno;
    close(descriptor);
    if (!written) {
        unlink(mark.c_str());
        errno = writeError;
    }
    return written;
}

// The data folder in root that the package of this identity made under another name (it was renamed): of several,
// the one changed last. The empty text when there is none. Folders of the same digits without a mark go to unmarked.
std::string folderOfTheSameIdentity(const std::string& root, const Naming& named, const std::string& own,
                                    std::vector<std::string>& unmarked) {
    std::string found;
    struct timespec latest = {0, 0};
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        struct stat status;
        // Named after the identity's digits, or after the whole identity as a folder is named where another
        // package's bore its name and digits.
        if (name == own ||
            !((isPresentNaming(name) && endsWith(name, "-" + named.digits)) ||
              endsWith(name, "-" + named.wholeDigits)) ||
            !isRealFolder(entry->path().string(), status)) {
            continue;
        }
        // Only a mark tells a folder this identity made from one named after a place of the same digits.
        const std::string marked = markOf(entry->path().string());
        if (marked != named.mark) {
            if (marked.empty()) {
                unmarked.push_back(entry->path().string());
            }
            continue;
        }
        if (found.empty() || status.st_mtim.tv_sec > latest.tv_sec ||
            (status.st_mtim.tv_sec == latest.tv_sec && status.st_mtim.tv_nsec > latest.tv_nsec)) {
            found = entry->path().string();
            latest = status.st_mtim;
        }
    }
    return found;
}

// Gives the data folder earlier to folder, renamed in one step, and tells so (how, in told). A folder that a
// running copy of the game holds (its lock is taken) is not moved from under it: the answer is that folder, for the
// caller to find it held; otherwise the answer is folder.
std::string takeOver(const std::string& earlier, const std::string& folder, const std::string& told,
                     std::vector<Notice>& notices) {
    FolderLock lock;
    std::string lockError;
    if (lock.lock(earlier, lockError) == FolderLock::HELD_ELSEWHERE) {
        return earlier;
    }
    // Never over a folder made meanwhile.
    if (renameat2(AT_FDCWD, earlier.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0 &&
        !((errno == EINVAL || errno == ENOSYS) && std::rename(earlier.c_str(), folder.c_str()) == 0)) {
        if (errno != ENOENT && errno != EEXIST && errno != ENOTEMPTY) {
            notices.push_back({StorageFolders::NOTICE_WARNING, "Could not take over the data folder " + earlier +
                                                                   " as " + folder + ": " + std::strerror(errno)});
        }
        return folder;
    }
    notices.push_back({StorageFolders::NOTICE_INFO,
                       "Took over the data folder " + earlier + " of " + told + ": it is now " + folder + "."});
    return folder;
}

// The data folder of a package that has none in root under its present name: one the same identity made (its mark
// says so) under an earlier name of the package, taken over; or else one named after the package's name alone, as
// data folders were named before packages had identities, which the first package of that name to ask takes over. A
// folder named as folders are now named, or marked (no folder of that old naming is), is never taken as one of that
// old naming: it belongs to the package of its digits, or of its mark.
std::string earlierDataFolder(const std::string& root, const Naming& named, const std::string& folder,
                              std::vector<Notice>& notices) {
    const std::string own = boost::filesystem::path(folder).filename().string();
    if (named.identified) {
        std::vector<std::string> unmarked;
        const std::string renamed = folderOfTheSameIdentity(root, named, own, unmarked);
        if (!renamed.empty()) {
            return takeOver(renamed, folder, "this package under an earlier name", notices);
        }
        for (const std::string& other : unmarked) {
            notices.push_back({StorageFolders::NOTICE_INFO,
                               "The data folder " + other + " bears this package's digits, but nothing shows that "
                               "this package made it (it may be another game's, named after where that game lies): "
                               "it is not taken over. Should it hold this game's saves, move them into " + folder +
                                   " while the game is not running."});
        }
    }
    const std::string old = root + "/" + named.applicationName;
    struct stat status;
    if (isPresentNaming(named.applicationName) || !isRealFolder(old, status) || !markOf(old).empty()) {
        return folder;
    }
    return takeOver(old, folder, "a package of the same name", notices);
}

// The package's data folder in root, made or taken over, and marked as the package's; the empty text when it cannot
// be made. It is the folder of the present name, unless another package's mark is in it: that package's saves are
// neither read nor written, and the folder is then one named after the package's whole digits, which the name of no
// other package's folder bears. A folder without a mark under the package's own name is its own (one made before
// folders were marked), and is marked.
std::string ownDataFolder(const std::string& root, const Naming& named, std::vector<Notice>& notices) {
    const std::string present = root + "/" + folderName("", named);
    Naming whole = named;
    whole.digits = named.wholeDigits;
    const std::string candidates[] = {present, root + "/" + folderName("", whole)};
    std::string chosen;
    for (const std::string& candidate : candidates) {
        const std::string mark = markOf(candidate);
        if (mark.empty() || mark == named.mark) {
            chosen = candidate;
            break;
        }
        notices.push_back({StorageFolders::NOTICE_WARNING,
                           "The data folder " + candidate + " bears this package's name and digits, but " +
                               makerOf(mark) + ": this game neither reads nor writes the saves in it" +
                               (candidate == present ? ", and keeps its own in " + candidates[1] + "." : ".")});
    }
    if (chosen.empty()) {
        return chosen;
    }
    std::string folder = chosen;
    struct stat status;
    if (lstat(chosen.c_str(), &status) != 0 && errno == ENOENT) {
        folder = earlierDataFolder(root, named, chosen, notices);
    }
    if (!makeFolder(folder)) {
        return std::string();
    }
    // An earlier folder that a running copy holds stays as it is (it is answered for the caller to find it held).
    if (folder == chosen && !markFolder(folder, named)) {
        notices.push_back({StorageFolders::NOTICE_WARNING,
                           "Could not mark the data folder " + folder + " as this package's (" + std::strerror(errno) +
                               "): until it is marked, another package of its name and digits may take it."});
    }
    return folder;
}

} // namespace

const char StorageFolders::MARK[] = ".pevrixjs-package-id";

namespace {

// The naming of the package set (or of the working directory), worked out once for each package folder.
Naming currentNaming() {
    const std::string folder = StorageFolders::getApplicationPackageFolder();
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        if (folder == namedFolder) {
            return naming;
        }
    }
    std::string warning;
    const Naming named = namingAndWarning(folder, warning);
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        namedFolder = folder;
        naming = named;
    }
    if (!warning.empty()) {
        notify(StorageFolders::NOTICE_WARNING, warning);
    }
    return named;
}

} // namespace

void StorageFolders::setApplicationPackageFolder(const std::string& folder, const Notices& report) {
    const std::string absolute = folder.empty() ? std::string() : absoluteFolder(folder);
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        packageFolder = absolute;
        notices = report;
        namedFolder.clear();
        naming = Naming();
        toldOfDataFolder.clear();
    }
    // The identity is read now, so that a faulty identity file is told at once, and once.
    if (!absolute.empty()) {
        currentNaming();
    }
}

std::string StorageFolders::getApplicationPackageFolder() {
    {
        const std::lock_guard<std::mutex> lock(packageFolderMutex);
        if (!packageFolder.empty()) {
            return packageFolder;
        }
    }
    return absoluteFolder(".");
}

std::string StorageFolders::getApplicationName() {
    return applicationNameOf(getApplicationPackageFolder());
}

std::string StorageFolders::getStorageName() {
    return folderName("", currentNaming());
}

std::string StorageFolders::storageNameOf(const std::string& packageFolder) {
    std::string warning;
    return folderName("", namingAndWarning(packageFolder, warning));
}

std::string StorageFolders::temporaryFolderNameOf(const std::string& packageFolder) {
    std::string warning;
    return folderName(TEMPORARY_PREFIX, namingAndWarning(packageFolder, warning));
}

std::string StorageFolders::getDataFolder() {
    std::string base = absoluteEnvironmentValue("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = homeFolder();
        if (home.empty()) {
            return std::string();
        }
        base = below(home, ".local/share");
    }
    const std::string root = below(absoluteFolder(base), "pevrixjs");
    const Naming named = currentNaming();
    std::vector<Notice> notices;
    std::string folder;
    {
        // One taking over at a time: another thread must not find the earlier folder while it is being renamed.
        static std::mutex takeOverMutex;
        const std::lock_guard<std::mutex> lock(takeOverMutex);
        folder = ownDataFolder(root, named, notices);
    }
    for (const Notice& notice : notices) {
        notifyOnce(notice);
    }
    return folder;
}

std::string StorageFolders::getTemporaryFolder() {
    std::string base = absoluteEnvironmentValue("TMPDIR");
    if (base.empty()) {
        base = "/tmp";
    }
    const std::string folder = below(absoluteFolder(base), folderName(TEMPORARY_PREFIX, currentNaming()));
    if (!makeFolder(folder)) {
        return std::string();
    }
    // The name is easy to guess in a folder that every user may write: a folder or link that somebody else put
    // there first must not receive this user's files.
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
        return std::string();
    }
    return folder;
}

} // namespace platform
