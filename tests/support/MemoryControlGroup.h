#ifndef TESTS_SUPPORT_MEMORYCONTROLGROUP_H
#define TESTS_SUPPORT_MEMORYCONTROLGROUP_H

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/ControlGroups.h"
#include "support/FileBytes.h"

namespace testsupport {

/*!
 A memory control group of its own, below the test's own group, for the
 programs a test starts in it: limited to a number of bytes, of the second
 version where the test may make one there with a memory limit, else of the
 first. Where neither can be made (no permission, no memory controller, no
 control groups) isMade is false and getWhyNot says why: the test skips.
 Removed when it goes, once the programs started in it have ended.
*/
class MemoryControlGroup {
public:
    explicit MemoryControlGroup(long long limit) {
        const platform::ControlGroups own = platform::ControlGroups::ofThisProcess();
        const std::string name = "/pevrixjs-test-" + std::to_string(getpid());
        if (!make(own.unified.folder, name, "memory.max", limit) &&
            !make(own.memory.folder, name, "memory.limit_in_bytes", limit)) {
            whyNot = "no memory control group can be made below this process's (" + own.unified.folder + ", " +
                     own.memory.folder + ")";
        }
    }

    ~MemoryControlGroup() {
        // A program's last processes may still be leaving: a group is removed only once it is empty.
        for (int tries = 0; !folder.empty() && rmdir(folder.c_str()) != 0 && tries < 100; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    MemoryControlGroup(const MemoryControlGroup&) = delete;
    MemoryControlGroup& operator=(const MemoryControlGroup&) = delete;

    bool isMade() const { return !folder.empty(); }
    const std::string& getWhyNot() const { return whyNot; }

    /*! Shell text that moves the shell running it into the group: put before a command, which then runs in it. */
    std::string entering() const { return "echo $$ > '" + folder + "/cgroup.procs' && "; }

private:
    bool make(const std::string& parent, const std::string& name, const char* limitFile, long long limit) {
        if (parent.empty()) {
            return false;
        }
        const std::string made = parent + name;
        if (mkdir(made.c_str(), 0755) != 0) {
            return false;
        }
        // A group of the second version has a limit file only where its parent hands it the memory controller.
        const std::string path = made + "/" + limitFile;
        writeFileBytes(path, std::to_string(limit));
        if (readFileBytes(path) != std::to_string(limit) + "\n") {
            rmdir(made.c_str());
            return false;
        }
        folder = made;
        return true;
    }

    std::string folder;
    std::string whyNot;
};

} // namespace testsupport

#endif
