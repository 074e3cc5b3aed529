#ifndef TESTS_SUPPORT_ROOTEDFILESYSTEM_H
#define TESTS_SUPPORT_ROOTEDFILESYSTEM_H

#include <map>
#include <string>

#include "com/tessarine/core/io/AbstractFileSystem.h"

namespace testsupport {

/*! The file operations with roots that a test chooses; a kind without one has the empty root. */
class RootedFileSystem : public com::tessarine::core::io::AbstractFileSystem {
public:
    bool isAvailable() const override { return true; }
    std::string getStoragePath(StorageType storage) const override {
        const auto root = roots.find(storage);
        return root == roots.end() ? std::string() : root->second;
    }

    std::map<int, std::string> roots;
};

} // namespace testsupport

#endif
