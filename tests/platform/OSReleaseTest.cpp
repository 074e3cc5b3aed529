/*
 * Checks how the system's version is drawn from an os-release text: VERSION_ID if it has a value,
 * else PRETTY_NAME, else nothing. The texts go straight to versionOf, covering the choice, the
 * unquoting and broken lines; only the last test asks the system it runs on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/OSRelease.h"

using platform::OSRelease;

namespace {

TEST(OSReleaseTest, VersionIdComesFirstThenThePrettyName) {
    const char* const debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                               "NAME=\"Debian GNU/Linux\"\n"
                               "VERSION_ID=\"12\"\n"
                               "VERSION=\"12 (bookworm)\"\n"
                               "ID=debian\n";
    const char* const rolling = "# a rolling release has no version\n"
                                "NAME=Arch\n"
                                "PRETTY_NAME='Arch Linux'\n"
                                "ID=arch\n";
    // An empty VERSION_ID counts as none, a later assignment replaces an earlier one, and blanks
    // or a carriage return around a line are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {debian, "12"},
        {rolling, "Arch Linux"},
        {"VERSION_ID=\nPRETTY_NAME=\"Debian GNU/Linux trixie/sid\"\n", "Debian GNU/Linux trixie/sid"},
        {"VERSION_ID=22.04\r\n", "22.04"},
        {"  VERSION_ID=\"9\"  \n", "9"},
        {"VERSION_ID=1\nVERSION_ID=2\n", "2"},
        {"NAME=Nothing\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, OSRelease::versionOf(c.first)) << c.first;
    }
}

TEST(OSReleaseTest, ValuesAreUnquotedAsTheShellDoes) {
    // Inside double quotes a backslash goes only before a quote, a dollar or another backslash, so
    // \n keeps its own. Single quotes keep everything, and adjoining quoted parts join into one
    // value.
    const std::pair<const char*, const char*> cases[] = {
        {"PRETTY_NAME=\"Say \\\"hi\\\" for \\$5 \\\\ \\n\"", "Say \"hi\" for $5 \\ \\n"},
        {"PRETTY_NAME='single \"quoted\" \\n'", "single \"quoted\" \\n"},
        {"PRETTY_NAME=\"one\"' two'", "one two"},
        {"PRETTY_NAME=Plain\\ escaped", "Plain escaped"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, OSRelease::versionOf(c.first)) << c.first;
    }
}

TEST(OSReleaseTest, MalformedLinesArePassedOver) {
    // Any of the broken lines, if taken, would give a version and hide the fallback.
    const char* const text = "VERSION_ID=\"12\n" // an open quote
                             "VERSION_ID=1 2\n"  // a blank the shell would run
                             "VERSION ID=3\n"    // not a name
                             "=4\n"              // no name
                             "VERSION_ID\n"      // no value
                             "PRETTY_NAME='Fallback'\n";
    EXPECT_EQ("Fallback", OSRelease::versionOf(text));
}

TEST(OSReleaseTest, ThisSystemHasAVersion) {
    EXPECT_FALSE(OSRelease::getVersion().empty());
}

} // namespace
