#include "platform/ControlGroups.h"

#include <sstream>

#include "platform/SmallFile.h"

namespace platform {

namespace {

// Far more than any process's list of groups or table of mounts holds.
const std::size_t LARGEST_LIST = 1024 * 1024;

// The path of the group that a line of /proc/self/cgroup ("ID:CONTROLLERS:PATH") gives, when its controllers
// field is controllers exactly ("" for the second version) or, for the first, lists controllers among others.
bool groupPath(const std::string& line, const std::string& controllers, std::string& path) {
    const std::string::size_type first = line.find(':');
    const std::string::size_type second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    const std::string names = "," + line.substr(first + 1, second - first - 1) + ",";
    const bool named = controllers.empty() ? names == ",," : names.find("," + controllers + ",") != std::string::npos;
    if (!named || second + 1 >= line.size() || line[second + 1] != '/') {
        return false;
    }
    path = line.substr(second + 1);
    return true;
}

// The group's folder in a mount of its hierarchy whose own root (a group itself, in a container) is mountRoot.
std::string folderIn(const std::string& mountPoint, const std::string& mountRoot, const std::string& group) {
    std::string relative = group;
    if (mountRoot != "/" && relative.compare(0, mountRoot.size(), mountRoot) == 0 &&
        (relative.size() == mountRoot.size() || relative[mountRoot.size()] == '/')) {
        relative = relative.substr(mountRoot.size());
    }
    return mountPoint + (relative == "/" ? std::string() : relative);
}

} // namespace

ControlGroups ControlGroups::ofThisProcess(const std::string& root) {
    ControlGroups groups;
    std::string text;
    if (!SmallFile::read(root + "/proc/self/cgroup", LARGEST_LIST, text)) {
        return groups;
    }
    std::string unifiedPath;
    std::string memoryPath;
    std::istringstream lines(text);
    for (std::string line, path; std::getline(lines, line);) {
        if (groupPath(line, "", path)) {
            unifiedPath = path;
        } else if (groupPath(line, "memory", path)) {
            memoryPath = path;
        }
    }
    if ((unifiedPath.empty() && memoryPath.empty()) ||
        !SmallFile::read(root + "/proc/self/mountinfo", LARGEST_LIST, text)) {
        return groups;
    }
    lines.clear();
    lines.str(text);
    for (std::string line; std::getline(lines, line);) {
        // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS... - TYPE SOURCE SUPER-OPTIONS
        const std::string::size_type separator = line.find(" - ");
        if (separator == std::string::npos) {
            continue;
        }
        std::istringstream after(line.substr(separator + 3));
        std::string type, source, options;
        after >> type >> source >> options;
        std::istringstream before(line.substr(0, separator));
        std::string id, parent, device, mountRoot, point;
        if (!(before >> id >> parent >> device >> mountRoot >> point) || point[0] != '/') {
            continue;
        }
        Group* group = nullptr;
        const std::string* path = nullptr;
        if (type == "cgroup2" && !unifiedPath.empty() && groups.unified.folder.empty()) {
            group = &groups.unified;
            path = &unifiedPath;
        } else if (type == "cgroup" && !memoryPath.empty() && groups.memory.folder.empty() &&
                   ("," + options + ",").find(",memory,") != std::string::npos) {
            group = &groups.memory;
            path = &memoryPath;
        }
        if (group != nullptr) {
            group->mount = root + point;
            group->folder = root + folderIn(point, mountRoot, *path);
        }
    }
    return groups;
}

} // namespace platform
