#include "platform/ProcessMemory.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/SmallFile.h"

namespace platform {

namespace {

// A limit file holds one number and a line's end.
const std::size_t LARGEST_LIMIT_TEXT = 64;

// 4 EiB, past any machine's memory: the first version says "unlimited" with the largest number that is a whole
// count of pages, which lies above this whatever the page size.
const int64 NO_MACHINE_HOLDS = static_cast<int64>(1) << 62;

std::string mebibytes(int64 bytes) {
    return bytes > 0 ? std::to_string(bytes >> 20) + " MiB" : "unknown";
}

// The limit that the file at path holds; 0 when it holds none (missing, "max", or not a positive number).
int64 limitIn(const std::string& path) {
    std::string text;
    if (!SmallFile::read(path, LARGEST_LIMIT_TEXT, text)) {
        return 0;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    errno = 0;
    const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || read == 0) {
        return 0;
    }
    return read > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64>(read);
}

// The smallest limit that file holds in group's folder and the folders above it up to its mount; 0 when none.
int64 smallestUpwards(const ControlGroups::Group& group, const char* file) {
    const std::string& mount = group.mount;
    std::string folder = group.folder;
    if (folder.empty() || mount.empty() || folder.compare(0, mount.size(), mount) != 0) {
        return 0;
    }
    int64 smallest = 0;
    for (;;) {
        smallest = ProcessMemory::smallerKnown(smallest, limitIn(folder + "/" + file));
        if (folder.size() <= mount.size()) {
            return smallest;
        }
        folder.erase(folder.rfind('/'));
    }
}

} // namespace

int64 ProcessMemory::machineBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<int64>(pages) * pageSize;
}

int64 ProcessMemory::controlGroupLimit(const ControlGroups& groups) {
    return smallerKnown(smallestUpwards(groups.unified, "memory.max"),
                        smallestUpwards(groups.memory, "memory.limit_in_bytes"));
}

int64 ProcessMemory::smallerKnown(int64 machine, int64 groupLimit) {
    if (machine <= 0) {
        return std::max<int64>(groupLimit, 0);
    }
    return groupLimit > 0 ? std::min(machine, groupLimit) : machine;
}

const ProcessMemory::Reading& ProcessMemory::reading() {
    static const Reading read = [] {
        Reading made;
        made.machine = machineBytes();
        made.groupLimit = controlGroupLimit(ControlGroups::ofThisProcess());
        made.process = smallerKnown(made.machine, made.groupLimit);
        return made;
    }();
    return read;
}

std::string ProcessMemory::describe(const Reading& reading) {
    const bool limited = reading.groupLimit > 0 && reading.groupLimit < NO_MACHINE_HOLDS;
    return mebibytes(reading.process) + " of memory (the machine " + mebibytes(reading.machine) +
           ", its control group " + (limited ? mebibytes(reading.groupLimit) : std::string("unlimited")) + ")";
}

int64 ProcessMemory::bytes() {
    return reading().process;
}

int64 ProcessMemory::shareOf(const Share& share, int64 processBytes) {
    if (processBytes <= 0) {
        return share.most;
    }
    return std::max<int64>(1, std::min(share.most, processBytes / share.parts));
}

int64 ProcessMemory::shareOf(const Share& share) {
    return shareOf(share, bytes());
}

} // namespace platform
