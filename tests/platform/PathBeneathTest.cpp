#include "platform/PathBeneath.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/StorageRoots.h"

namespace {

namespace fs = boost::filesystem;

// What the walk finds: the real path of the file it found, "out" or "none".
std::string found(const std::string& folder, const std::string& path) {
    int handle = -1;
    std::string error;
    switch (platform::PathBeneath::find(folder, path, handle, error)) {
    case platform::PathBeneath::FOUND: {
        std::string place;
        EXPECT_TRUE(platform::PathBeneath::placeOf(handle, place, error)) << error;
        ::close(handle);
        return place;
    }
    case platform::PathBeneath::LEADS_OUT:
        return "out";
    case platform::PathBeneath::NOT_FOUND:
        break;
    }
    return "none";
}

} // namespace

// The system reads a name only up to a NUL: "..<NUL>" is ".." to it, so a walk that took it for a name would climb
// out of the folder unwatched. Such a name is found nowhere, while ".." and ordinary names are walked as ever.
TEST(PathBeneathTest, ANameHoldingANulIsFoundNowhere) {
    const testsupport::TemporaryFolder folder;
    const std::string real = fs::canonical(folder.path).string();
    const std::string root = real + "/root";
    fs::create_directories(root + "/d");
    std::ofstream(root + "/a.txt") << "a";
    std::ofstream(real + "/secret.txt") << "secret";
    const std::string nulUp("..\0", 3);
    std::string farUp;
    for (int up = 0; up < 12; ++up) {
        farUp += nulUp + "/";
    }

    const struct {
        std::string path;
        std::string outcome;
    } cases[] = {
        {"a.txt", root + "/a.txt"},
        {"d/../a.txt", root + "/a.txt"},
        {"../root/a.txt", root + "/a.txt"},
        {"../secret.txt", "out"},
        {nulUp + "/secret.txt", "none"},
        {"d/" + nulUp + "/a.txt", "none"},
        {farUp + "etc/hostname", "none"},
        {std::string("a.txt\0.png", 10), "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.outcome, found(root, c.path)) << c.path;
    }
}
