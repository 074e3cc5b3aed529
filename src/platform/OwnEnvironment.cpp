#include "platform/OwnEnvironment.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

// The "NAME=value" entries setUnlessGiven put in the environment.
std::vector<std::string>& setHere() {
    static std::vector<std::string> entries;
    return entries;
}

} // namespace

void OwnEnvironment::setUnlessGiven(const char* name, const char* value) {
    std::vector<std::string>& entries = setHere();
    const std::string prefix = std::string(name) + "=";
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [&prefix](const std::string& entry) { return entry.compare(0, prefix.size(), prefix) == 0; }),
        entries.end());
    if (getenv(name) != nullptr) {
        return;
    }
    setenv(name, value, 0);
    entries.push_back(prefix + value);
}

std::vector<std::string> OwnEnvironment::forChildren() {
    const std::vector<std::string>& own = setHere();
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        // An entry still as it was set here; one changed since is no longer the program's own.
        if (std::find(own.begin(), own.end(), *entry) == own.end()) {
            environment.push_back(*entry);
        }
    }
    return environment;
}

} // namespace platform
