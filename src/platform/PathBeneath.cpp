#include "platform/PathBeneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace platform {

namespace {

// As many links as the system itself follows in one path before it calls them a loop.
const int MOST_LINKS = 40;

// The most folders held open on the way down: far deeper than any game's, and few enough that links spelling a
// path of thousands of folders cannot take the descriptors the rest of the program needs.
const std::size_t MOST_FOLDERS = 128;

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : number(number) {}
    ~Descriptor() {
        if (number >= 0) {
            ::close(number);
        }
    }
    Descriptor(Descriptor&& other) noexcept : number(other.number) { other.number = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(number, other.number);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return number; }
    int release() {
        const int released = number;
        number = -1;
        return released;
    }

private:
    int number;
};

// The elements of a path, without empty ones and ".".
std::vector<std::string> elementsOf(const std::string& path) {
    std::vector<std::string> elements;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string element = path.substr(start, end - start);
        if (!element.empty() && element != ".") {
            elements.push_back(std::move(element));
        }
        start = end + 1;
    }
    return elements;
}

// The absolute path of elements.
std::string pathOf(const std::vector<std::string>& elements) {
    std::string path;
    for (const std::string& element : elements) {
        path += '/' + element;
    }
    return path.empty() ? "/" : path;
}

// The text of the link that name names in folder (with name empty: the link that folder is a descriptor of).
bool readLink(int folder, const char* name, std::string& text, std::string& error) {
    std::vector<char> buffer(4096 + 1);
    for (;;) {
        const ssize_t length = readlinkat(folder, name, buffer.data(), buffer.size());
        if (length < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

PathBeneath::Outcome PathBeneath::find(const std::string& folder, const std::string& path, int& handle,
                                       std::string& error) {
    handle = -1;
    const Descriptor root(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string rootPlace;
    if (root.get() < 0) {
        error = "its folder cannot be opened: " + std::string(std::strerror(errno));
        return NOT_FOUND;
    }
    if (!placeOf(root.get(), rootPlace, error)) {
        return NOT_FOUND;
    }
    const std::vector<std::string> rootElements = elementsOf(rootPlace);
    // A link may name the folder as it was given, through links of the folder's own path, or as it really lies.
    const std::vector<std::string> givenElements = elementsOf(folder);
    const auto isRoot = [&](const std::vector<std::string>& elements) {
        return elements == rootElements || (!folder.empty() && folder[0] == '/' && elements == givenElements);
    };

    // The system reads a name up to its first NUL: "..<NUL>" would climb out where ".." is watched for.
    if (path.find('\0') != std::string::npos) {
        error = "a name in it holds a NUL character";
        return NOT_FOUND;
    }

    std::deque<std::string> pending;
    for (const std::string& element : elementsOf(path)) {
        pending.push_back(element);
    }
    // The folders walked beneath the root, the innermost last; none while at the root itself.
    std::vector<Descriptor> folders;
    // Set when the walk has left the root: the elements of the place it is at, known only as text.
    bool outside = false;
    std::vector<std::string> place;
    Descriptor last; // what the last element named, when it is no folder
    int links = 0;
    while (!pending.empty()) {
        const std::string element = std::move(pending.front());
        pending.pop_front();
        if (last.get() >= 0) {
            error = std::strerror(ENOTDIR);
            return NOT_FOUND;
        }
        if (outside) {
            if (element == "..") {
                if (!place.empty()) {
                    place.pop_back();
                }
            } else {
                place.push_back(element);
                // A link of the machine's (a linked home folder) may spell the way back in: its text is walked in its
                // place. The link alone is read; what it leads to is neither opened nor looked at.
                std::string text;
                std::string notLink;
                if (readLink(AT_FDCWD, pathOf(place).c_str(), text, notLink)) {
                    if (++links > MOST_LINKS) {
                        error = std::strerror(ELOOP);
                        return NOT_FOUND;
                    }
                    place.pop_back();
                    if (!text.empty() && text[0] == '/') {
                        place.clear();
                    }
                    const std::vector<std::string> target = elementsOf(text);
                    pending.insert(pending.begin(), target.begin(), target.end());
                }
            }
            // Back at the root: the walk goes on beneath it.
            outside = !isRoot(place);
            continue;
        }
        if (element == "..") {
            if (!folders.empty()) {
                folders.pop_back();
            } else if (!rootElements.empty()) {
                outside = true;
                place.assign(rootElements.begin(), rootElements.end() - 1);
            }
            continue;
        }
        const int in = folders.empty() ? root.get() : folders.back().get();
        Descriptor found(openat(in, element.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status;
        if (found.get() < 0 || fstat(found.get(), &status) != 0) {
            error = std::strerror(errno);
            return NOT_FOUND;
        }
        if (S_ISDIR(status.st_mode)) {
            if (folders.size() == MOST_FOLDERS) {
                error = "it lies more than " + std::to_string(MOST_FOLDERS) + " folders deep";
                return NOT_FOUND;
            }
            folders.push_back(std::move(found));
        } else if (S_ISLNK(status.st_mode)) {
            std::string text;
            if (++links > MOST_LINKS) {
                error = std::strerror(ELOOP);
                return NOT_FOUND;
            }
            if (!readLink(found.get(), "", text, error)) {
                return NOT_FOUND;
            }
            if (text.empty()) {
                error = std::strerror(ENOENT);
                return NOT_FOUND;
            }
            const std::vector<std::string> target = elementsOf(text);
            pending.insert(pending.begin(), target.begin(), target.end());
            if (text[0] == '/') {
                // From the machine's root, as text, until the text comes back into the folder.
                folders.clear();
                place.clear();
                outside = !isRoot(place);
            }
        } else {
            last = std::move(found);
        }
    }
    if (outside) {
        error = "it leads out of its folder";
        return LEADS_OUT;
    }
    handle = last.get() >= 0   ? last.release()
             : folders.empty() ? fcntl(root.get(), F_DUPFD_CLOEXEC, 0)
                               : folders.back().release();
    if (handle < 0) {
        error = std::strerror(errno);
        return NOT_FOUND;
    }
    return FOUND;
}

PathBeneath::Outcome PathBeneath::find(const std::string& folder, const std::string& path, std::string& error) {
    int handle = -1;
    const Outcome outcome = find(folder, path, handle, error);
    const Descriptor found(handle);
    return outcome;
}

bool PathBeneath::placeOf(int descriptor, std::string& place, std::string& error) {
    // The system keeps the place of every open file: the descriptor's link names the file really opened.
    if (!readLink(AT_FDCWD, reopeningPath(descriptor).c_str(), place, error)) {
        error = "where it lies cannot be told: " + error;
        return false;
    }
    if (place.empty() || place[0] != '/') {
        error = "where it lies cannot be told";
        place.clear();
        return false;
    }
    return true;
}

std::string PathBeneath::reopeningPath(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

} // namespace platform
