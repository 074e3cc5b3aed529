#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/GtkWebPage.h"
#include "platform/OpenALOutputs.h"
#include "platform/URLOpener.h"
#include "support/FakeDesktopOpener.h"
#include "support/StorageRoots.h"

using platform::URLOpener;

namespace {

class URLOpenerTest : public ::testing::Test {
protected:
    // Waits (at most 20 s) for the opener started last to end.
    bool openerEnded() {
        for (int attempt = 0; attempt < 2000 && opener.isOpening(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !opener.isOpening();
    }

    testsupport::FakeDesktopOpener desktop;
    URLOpener opener;
};

TEST_F(URLOpenerTest, TheURLReachesTheOpenerAsOneArgumentThatNoShellReads) {
    desktop.writeRecordingOpener();
    const std::string url =
        "http://example.com/?q=$(/usr/bin/touch " + desktop.folder + "/pwned)&r=`id`;x='1'\"2\"*";
    std::string failure;
    EXPECT_EQ(URLOpener::STARTED, opener.open(url, failure)) << failure;
    EXPECT_EQ(std::vector<std::string>{url}, desktop.recorded(1));
    EXPECT_NE(0, access((desktop.folder + "/pwned").c_str(), F_OK)) << "a shell expanded the URL";
}

TEST_F(URLOpenerTest, WithoutADisplayNothingIsStarted) {
    desktop.writeRecordingOpener();
    unsetenv("DISPLAY");
    std::string failure;
    EXPECT_EQ(URLOpener::FAILED, opener.open("http://example.com/", failure));
    EXPECT_EQ("there is no display", failure);

    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(URLOpener::STARTED, opener.open("http://example.com/wayland", failure)) << failure;
    EXPECT_EQ(std::vector<std::string>{"http://example.com/wayland"}, desktop.recorded(1));
}

TEST_F(URLOpenerTest, FailuresToStartTheOpenerAreReported) {
    std::string failure;
    EXPECT_EQ(URLOpener::FAILED, opener.open("http://example.com/", failure));
    EXPECT_EQ("xdg-open was not found on the PATH", failure);

    desktop.writeOpener("#!/nonexistent/interpreter\n");
    EXPECT_EQ(URLOpener::FAILED, opener.open("http://example.com/", failure));
    EXPECT_EQ("cannot run " + desktop.folder + "/xdg-open: No such file or directory", failure);
}

// An opener program reads a leading "-" as an option, and a new line or another control character as more than
// one argument or a terminal's command.
TEST_F(URLOpenerTest, TextsAnOpenerWouldMisreadAreNotHandedToIt) {
    desktop.writeRecordingOpener();
    const struct {
        std::string url;
        const char* reason;
    } cases[] = {
        {"", "the URL is empty"},
        {"--help", "the URL starts with '-'"},
        {"-http://example.com/", "the URL starts with '-'"},
        {std::string("http://example.com/\0--help", 25), "the URL holds a control character"},
        {"http://example.com/\n--version", "the URL holds a control character"},
        {"http://example.com/\x1b[2J", "the URL holds a control character"},
        {"http://example.com/\t", "the URL holds a control character"},
        {"http://example.com/\x7f", "the URL holds a control character"},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_EQ(URLOpener::FAILED, opener.open(c.url, failure)) << c.url;
        EXPECT_EQ(c.reason, failure) << c.url;
    }
    std::string failure;
    EXPECT_EQ(URLOpener::STARTED, opener.open("http://example.com/-\xC3\xA9", failure)) << failure;
    EXPECT_EQ(std::vector<std::string>{"http://example.com/-\xC3\xA9"}, desktop.recorded(1));
}

// What the program sets in its own environment for its sound library and for WebKit (set when WebKit is readied,
// whether or not the game makes a web view) stays its own: the opener, and the browser it starts, get the user's
// environment, with the user's own values of those settings.
TEST_F(URLOpenerTest, TheOpenerGetsTheUsersEnvironmentWithoutTheProgramsOwnSettings) {
    desktop.writeOpener("#!/bin/sh\nprintf '%s\\n' \"${ALSOFT_LOGLEVEL-unset} ${ALSOFT_DRIVERS-unset} "
                        "${WEBKIT_DISABLE_COMPOSITING_MODE-unset} $LANG\" >> '" +
                        desktop.folder + "/record'\n");
    const struct {
        const char* level; // the user's; null: none
        const char* drivers;
        const char* compositing;
        const char* seen;
    } cases[] = {
        {nullptr, nullptr, nullptr, "unset unset unset C.UTF-8"},
        {"3", "pulse", "0", "3 pulse 0 C.UTF-8"},
        {nullptr, "alsa", nullptr, "unset alsa unset C.UTF-8"},
        {nullptr, nullptr, "1", "unset unset 1 C.UTF-8"},
    };
    const testsupport::ScopedEnvironmentVariable language("LANG", "C.UTF-8");
    std::vector<std::string> seen;
    for (const auto& c : cases) {
        const testsupport::ScopedEnvironmentVariable level("ALSOFT_LOGLEVEL", c.level);
        const testsupport::ScopedEnvironmentVariable drivers("ALSOFT_DRIVERS", c.drivers);
        const testsupport::ScopedEnvironmentVariable compositing("WEBKIT_DISABLE_COMPOSITING_MODE", c.compositing);
        platform::OpenALOutputs::printNothing();
        platform::OpenALOutputs::lookForNone();
        platform::GtkWebPage::drawPagesInSoftware();
        EXPECT_STREQ(c.level != nullptr ? c.level : "0", std::getenv("ALSOFT_LOGLEVEL")) << "the library's own";
        EXPECT_STREQ(c.compositing != nullptr ? c.compositing : "1", std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"))
            << "WebKit's own";
        std::string failure;
        ASSERT_EQ(URLOpener::STARTED, opener.open("http://example.com/", failure)) << failure;
        ASSERT_TRUE(openerEnded());
        seen.push_back(c.seen);
    }
    EXPECT_EQ(seen, desktop.recorded(seen.size()));
}

// open never waits for the opener: the opener here runs until the test lets it end, long after open answered.
// While it runs, no other is started.
TEST_F(URLOpenerTest, OneOpenerRunsAtATimeAndIsNeverWaitedFor) {
    desktop.writeRecordingOpener(true);
    std::string failure;
    ASSERT_EQ(URLOpener::STARTED, opener.open("http://example.com/first", failure)) << failure;
    EXPECT_EQ(std::vector<std::string>{"http://example.com/first"}, desktop.recorded(1));
    EXPECT_TRUE(opener.isOpening());
    for (const char* url : {"http://example.com/second", "mailto:someone@example.com"}) {
        EXPECT_EQ(URLOpener::BUSY, opener.open(url, failure));
        EXPECT_EQ("the URL opened before is still being opened", failure);
    }

    desktop.release();
    ASSERT_TRUE(openerEnded());
    EXPECT_EQ(URLOpener::STARTED, opener.open("http://example.com/third", failure)) << failure;
    const std::vector<std::string> both = {"http://example.com/first", "http://example.com/third"};
    EXPECT_EQ(both, desktop.recorded(2));
}

} // namespace
