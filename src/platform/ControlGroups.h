#ifndef PLATFORM_CONTROLGROUPS_H
#define PLATFORM_CONTROLGROUPS_H

#include <string>

namespace platform {

/*!
 @class ControlGroups
 Where this process's control groups lie in the file system: its group of
 the second version and its group of the first version's memory controller
 (a machine may mount either, or both), found from the groups the process
 belongs to (/proc/self/cgroup) and where each hierarchy is mounted
 (/proc/self/mountinfo). A group whose hierarchy is not mounted, or that the
 files do not name, is left empty; that is no error.

 Any thread: it only reads files.
*/
class ControlGroups {
public:
    /*! One group: its folder, and the folder of its hierarchy's mount at or above it. */
    struct Group {
        /*! The group's own folder; empty when there is none. */
        std::string folder;
        /*! Where the hierarchy is mounted: the folder and those above it up to here hold the group's limits. */
        std::string mount;
    };

    /*! The group of the second version. */
    Group unified;
    /*! The group of the first version's memory controller. */
    Group memory;

    /*!
     This process's groups, read from root's proc/self/cgroup and
     proc/self/mountinfo, their folders beneath root: root is empty for the
     system's own files, a folder that stands in for them in tests.
    */
    static ControlGroups ofThisProcess(const std::string& root = std::string());
};

} // namespace platform

#endif
