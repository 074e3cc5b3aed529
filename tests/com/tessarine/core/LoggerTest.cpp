/*
 * Checks the text that the logging macros print, by capturing standard output around each call and
 * comparing it with the expected line. Both minimum levels are static state of Logger, so a test
 * sets a level first, then logs inside output(), and the fixture puts the levels back to 0
 * afterwards. The last two tests print nothing and check the pure helpers that shorten function
 * names and choose system log priorities.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Logger.h"

using namespace com::tessarine::core;

namespace {

class LoggerTest : public ::testing::Test {
protected:
    // A level left raised by one test would drop the lines the next one expects. Googletest also
    // runs this after a fatal assertion has ended the test body early.
    void TearDown() override {
        Logger::setMinimumLevel(0);
        Logger::setUserMinimumLevel(0);
    }

    // What the logging calls in log write to standard output.
    template <typename Calls> static std::string output(Calls log) {
        ::testing::internal::CaptureStdout();
        // Googletest allows one capture of standard output at a time, so the calls in log must not
        // call output() themselves.
        log();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(LoggerTest, WritesOneLineWithTagModuleFunctionAndLine) {
    uint32 line = 0;
    const std::string written = output([&] {
        // Names the line of the macro call just below, so the two statements must stay on
        // neighbouring lines.
        line = __LINE__ + 1;
        QPLX_LOG_INFO("%d apples and %s", 5, std::string("pears"));
    });
    // The macro runs inside the lambda while this name is taken in the test body, so the texts
    // match only if shortening reduces both to the same qualified name.
    EXPECT_EQ("QPLX_LOG_INFO: [QPLX] Invoked in " + Logger::shortenFunctionName(__PRETTY_FUNCTION__) + " line " +
                  std::to_string(line) + ": 5 apples and pears\n",
              written);
}

TEST_F(LoggerTest, EveryLevelWritesItsOwnTag) {
    const std::string written = output([] {
        QPLX_LOG_DEBUG("d");
        QPLX_LOG_INFO("i");
        QPLX_LOG_WARNING("w");
        QPLX_LOG_ERROR("e");
        QPLX_LOG_INFO_MODULE("JS", "script");
    });
    const std::vector<std::string> starts = {"QPLX_LOG_DEBUG: [QPLX] Invoked in ", "QPLX_LOG_INFO: [QPLX] Invoked in ",
                                             "QPLX_LOG_WARNING: [QPLX] Invoked in ",
                                             "QPLX_LOG_ERROR: [QPLX] Invoked in ", "QPLX_LOG_INFO: [JS] Invoked in "};
    // Start of the line under comparison. After the last line, find() returns the final newline
    // and the + 1 lands on written.size(), which the closing check uses to prove that nothing
    // follows the fifth line.
    std::string::size_type lineStart = 0;
    for (const std::string& start : starts) {
        // Ends the test when lines are missing, before compare() is asked for a position with no
        // text left.
        ASSERT_LT(lineStart, written.size());
        EXPECT_EQ(0, written.compare(lineStart, start.size(), start)) << written.substr(lineStart);
        lineStart = written.find('\n', lineStart) + 1;
    }
    EXPECT_EQ(written.size(), lineStart);
}

TEST_F(LoggerTest, LinesBelowTheMinimumLevelAreDropped) {
    EXPECT_EQ(0, Logger::getMinimumLevel());
    EXPECT_NE("", output([] { QPLX_LOG_DEBUG("passes while the level is 0"); }));

    Logger::setMinimumLevel(1);
    EXPECT_EQ("", output([] { QPLX_LOG_DEBUG("dropped"); }));
    EXPECT_NE("", output([] { QPLX_LOG_INFO("kept"); }));

    // One step above the error level, which silences errors too.
    Logger::setMinimumLevel(4);
    EXPECT_EQ("", output([] { QPLX_LOG_ERROR("dropped"); }));
}

// The user's level only hides lines: it cannot show those below the system's own minimum.
TEST_F(LoggerTest, TheUsersMinimumLevelOnlyHidesLines) {
    Logger::setUserMinimumLevel(Logger::LEVEL_WARNING);
    EXPECT_EQ("", output([] { QPLX_LOG_INFO("dropped"); }));
    EXPECT_NE("", output([] { QPLX_LOG_WARNING("kept"); }));

    // The user asks for debug lines but the system minimum is at error, so the stricter of the two
    // decides and a warning stays hidden.
    Logger::setUserMinimumLevel(Logger::LEVEL_DEBUG);
    Logger::setMinimumLevel(Logger::LEVEL_ERROR);
    EXPECT_EQ("", output([] { QPLX_LOG_WARNING("still dropped"); }));

    const struct {
        const char* name;
        bool known;
        int32 level;
    } names[] = {{"debug", true, Logger::LEVEL_DEBUG}, {"info", true, Logger::LEVEL_INFO},
                 {"warning", true, Logger::LEVEL_WARNING}, {"error", true, Logger::LEVEL_ERROR},
                 {"INFO", false, -1}, {"", false, -1}, {"3", false, -1}};
    for (const auto& named : names) {
        // Starts at -1 so that the table can show an unknown name leaving the argument untouched.
        // Names match in lower case only, and a digit such as "3" is not a name.
        int32 level = -1;
        EXPECT_EQ(named.known, Logger::levelNamed(named.name, level)) << named.name;
        EXPECT_EQ(named.level, level) << named.name;
    }
}

TEST_F(LoggerTest, OutsideTextIsNeverReadAsConversions) {
    const std::string hostile = "100% of %s and %n and %d";
    // With no further arguments the message itself stands where a format would, and its percent
    // signs must still come out unchanged.
    EXPECT_NE(std::string::npos, output([&] { QPLX_LOG_INFO(hostile); }).find(": " + hostile + "\n"));
    EXPECT_NE(std::string::npos, output([&] { QPLX_LOG_INFO("got %s", hostile); }).find(": got " + hostile + "\n"));
    const std::string strangeFunction = "int %n%s(%s)";
    EXPECT_NE(std::string::npos, output([&] {
                                     // Tag and function name are passed straight in, without a
                                     // macro. Shortening drops "int " and "(%s)", and the
                                     // remaining "%n%s" must be printed literally, leaving "x" for
                                     // the real format.
                                     Logger::log(1, "TAG %s", strangeFunction, 1, "x");
                                 }).find("TAG %s: [QPLX] Invoked in %n%s line 1: x\n"));
}

TEST_F(LoggerTest, LongMessagesAreWrittenWhole) {
    // The search includes the closing bracket and the newline, so a cut anywhere in the 5000
    // characters fails.
    const std::string longText(5000, 'x');
    EXPECT_NE(std::string::npos, output([&] { QPLX_LOG_WARNING("[%s]", longText); }).find("[" + longText + "]\n"));
}

TEST_F(LoggerTest, FunctionNamesAreShortenedToTheQualifiedName) {
    // Return type, parameters and what follows them go. The std::map row has a space inside its
    // template arguments, which must not be taken for the end of the return type; the two main
    // rows have no parenthesis to cut at.
    const std::pair<std::string, std::string> cases[] = {
        {"void vantro::threading::Task::execute()", "vantro::threading::Task::execute"},
        {"static SPClass com::tessarine::core::Class::forName(const string &)", "com::tessarine::core::Class::forName"},
        {"com::tessarine::core::Class::Class(const string &)", "com::tessarine::core::Class::Class"},
        {"std::shared_ptr<T> com::tessarine::core::Dictionary::getCheckedValue(const string &, bool) const "
         "[with T = com::tessarine::core::String]",
         "com::tessarine::core::Dictionary::getCheckedValue"},
        {"std::map<std::string, int> a::b()", "a::b"},
        {"main", "main"},
        {"unsigned int main", "main"},
        {"", ""},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(example.second, Logger::shortenFunctionName(example.first)) << example.first;
    }
}

TEST_F(LoggerTest, LevelsMapToSystemLogPriorities) {
    // System log priorities fall as severity rises: 7 is debug, 6 info, 4 warning, 3 error. Levels
    // outside 0 to 3, here 4 and -1, get the debug priority.
    const std::pair<int32, int> cases[] = {{0, 7}, {1, 6}, {2, 4}, {3, 3}, {4, 7}, {-1, 7}};
    for (const auto& example : cases) {
        EXPECT_EQ(example.second, Logger::systemLogPriority(example.first)) << example.first;
    }
}

} // namespace
