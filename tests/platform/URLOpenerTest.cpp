#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/URLOpener.h"

using platform::URLOpener;

namespace {

// Runs each test with a display and a PATH that holds only a folder of the
// test's own, where a fake xdg-open may be put; the environment is restored after.
class URLOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PATH"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        char pattern[] = "/tmp/urlopener-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        setenv("DISPLAY", ":99", 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("PATH", folder.c_str(), 1);
    }

    void TearDown() override {
        for (const Saved& variable : saved) {
            if (variable.set) {
                setenv(variable.name, variable.value.c_str(), 1);
            } else {
                unsetenv(variable.name);
            }
        }
        for (const char* name : {"/xdg-open", "/argument", "/argument.part", "/pwned"}) {
            unlink((folder + name).c_str());
        }
        rmdir(folder.c_str());
    }

    void writeOpener(const std::string& script) {
        const std::string path = folder + "/xdg-open";
        std::ofstream(path) << script;
        ASSERT_EQ(0, chmod(path.c_str(), 0755));
    }

    // A fake opener that writes the argument it got into a file, whole or not at all.
    void writeRecordingOpener() {
        writeOpener("#!/bin/sh\nprintf '%s' \"$1\" > '" + folder + "/argument.part' && /bin/mv '" + folder +
                    "/argument.part' '" + folder + "/argument'\n");
    }

    // Waits for the fake opener, which runs on its own, to have written its file.
    std::string recordedArgument() {
        const std::string path = folder + "/argument";
        for (int attempt = 0; attempt < 1000 && access(path.c_str(), F_OK) != 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file(path);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved;
    std::string folder;
};

TEST_F(URLOpenerTest, TheURLReachesTheOpenerAsOneArgumentThatNoShellReads) {
    writeRecordingOpener();
    const std::string url = "http://example.com/?q=$(/usr/bin/touch " + folder + "/pwned)&r=`id`;x='1'\"2\"*";
    std::string failure;
    EXPECT_TRUE(URLOpener::open(url, failure)) << failure;
    EXPECT_EQ(url, recordedArgument());
    EXPECT_NE(0, access((folder + "/pwned").c_str(), F_OK)) << "a shell expanded the URL";
}

TEST_F(URLOpenerTest, WithoutADisplayNothingIsStarted) {
    writeRecordingOpener();
    unsetenv("DISPLAY");
    std::string failure;
    EXPECT_FALSE(URLOpener::open("http://example.com/", failure));
    EXPECT_EQ("there is no display", failure);

    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_TRUE(URLOpener::open("http://example.com/wayland", failure)) << failure;
    EXPECT_EQ("http://example.com/wayland", recordedArgument());
}

TEST_F(URLOpenerTest, FailuresToStartTheOpenerAreReported) {
    std::string failure;
    EXPECT_FALSE(URLOpener::open("http://example.com/", failure));
    EXPECT_EQ("xdg-open was not found on the PATH", failure);

    writeOpener("#!/nonexistent/interpreter\n");
    EXPECT_FALSE(URLOpener::open("http://example.com/", failure));
    EXPECT_EQ("cannot run " + folder + "/xdg-open: No such file or directory", failure);

    writeRecordingOpener();
    EXPECT_FALSE(URLOpener::open(std::string("http://example.com/\0--help", 24), failure));
    EXPECT_EQ("the URL holds a NUL byte", failure);
}

} // namespace
