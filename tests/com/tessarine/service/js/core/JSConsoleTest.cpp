/*
 * Runs short console scripts in a ScriptTestHost and checks what they leave in the native log.
 * Each script goes through run(), which returns only the log of that one evaluation, so a check
 * can rely on where a line stands in it. The tests look at the level and the source line of an
 * entry, then at its exact text, including characters that a log or UTF-8 cannot hold as they are.
 */
#include "com/tessarine/service/js/core/JSConsole.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogAssertions.h"
#include "support/ScriptTestHost.h"

using testsupport::Logged;

namespace {

class JSConsoleTest : public ::testing::Test {
protected:
    // The capture must begin before the script and end after it: the returned text is then this
    // script's log alone, which lets callers expect its first entry at position 0.
    std::string run(const char* script) {
        host.beginLogCapture();
        host.evaluate(script);
        return host.endLogCapture();
    }

    testsupport::ScriptTestHost host;
};

TEST_F(JSConsoleTest, WritesEachLevelAsALine) {
    const struct {
        const char* script;
        const char* level;
        const char* line;
    } cases[] = {
        {"console.log('a', 1, true)", "QPLX_LOG_INFO", "[JS] Invoked in com::tessarine::service::js::core::JSConsole::Log line"},
        {"console.info('i')", "QPLX_LOG_INFO", "JSConsole::Log line"},
        {"console.debug('d')", "QPLX_LOG_DEBUG", "JSConsole::Debug line"},
        {"console.warn()", "QPLX_LOG_WARNING", "JSConsole::Warn line"},
        {"console.error({})", "QPLX_LOG_ERROR", "JSConsole::Error line"},
    };
    for (const auto& test : cases) {
        const std::string log = run(test.script);
        // Position 0 means the entry's level opens the log, so nothing was written before it; a
        // level that is missing gives npos and fails the same check.
        const std::string::size_type start = log.find(test.level);
        EXPECT_EQ(0u, start) << log;
        EXPECT_NE(std::string::npos, log.find(test.line)) << log;
    }
    EXPECT_TRUE(Logged(run("console.log('a', 1, true)"), "QPLX_LOG_INFO", "a 1 true\n"));
    EXPECT_TRUE(Logged(run("console.error({})"), "QPLX_LOG_ERROR", "[object Object]\n"));
    // With no arguments the text is empty but the entry is still written, so the log ends in the
    // separator and the newline.
    const std::string empty = run("console.warn()");
    EXPECT_EQ(": \n", empty.substr(empty.size() - 3));
}

TEST_F(JSConsoleTest, WritesTheTextAsItIs) {
    EXPECT_TRUE(Logged(run("console.log('%d %s', 5)"), "QPLX_LOG_INFO", "%d %s 5\n"));
    // The doubled backslash leaves the escape to the script, whose NUL comes out as the byte 0x01.
    // The expected literal is split because the 'a' of "after" is a hex digit and would otherwise
    // be read into \x01.
    EXPECT_TRUE(Logged(run("console.log('before\\u0000after')"), "QPLX_LOG_INFO", "before\x01" "after\n"));
}

// A script string may hold half a surrogate pair, which no UTF-8 text can: it is shown as U+FFFD and the text
// goes on after it.
TEST_F(JSConsoleTest, ALoneSurrogateIsShownAsAReplacementCharacterAndTheRestIsKept) {
    const struct {
        const char* script;
        // EF BF BD is U+FFFD in UTF-8. In the third case the last two halves stand in the wrong
        // order, low before high, so they make two replacements and no pair; the fourth puts a
        // long text behind the lone half to show that none of it is cut.
        std::string line;
    } cases[] = {
        {"console.log('a\\ud800b')", "a\xEF\xBF\xBD" "b\n"},
        {"console.log('\\udc00 at the start', 'x\\ud83d')", "\xEF\xBF\xBD at the start x\xEF\xBF\xBD\n"},
        {"console.log('\\ud83d\\ude00 a pair, then \\ude00\\ud83d')",
         "\xF0\x9F\x98\x80 a pair, then \xEF\xBF\xBD\xEF\xBF\xBD\n"},
        {"console.log(String.fromCharCode(0xdbff) + 'é' + 'x'.repeat(3000))",
         "\xEF\xBF\xBD\xC3\xA9" + std::string(3000, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        const std::string log = run(c.script);
        EXPECT_TRUE(Logged(log, "QPLX_LOG_INFO", c.line)) << c.script << "\n" << log;
    }
}

TEST_F(JSConsoleTest, ItsFunctionsCannotBeReplaced) {
    // The assignment must neither take effect nor throw, since an exception would end the script
    // before its second call.
    EXPECT_TRUE(Logged(run("console.log = function () {}; console.log('still')"), "QPLX_LOG_INFO", "still\n"));
}

TEST_F(JSConsoleTest, AnArgumentWithoutTextIsLoggedAndLeftEmpty) {
    // The failed conversion is logged as an error, and its argument counts as empty text with both
    // separators kept: 'x', '' and 'y' give two spaces between x and y.
    const std::string log = run("console.log('x', { toString: function () { throw new Error('no text'); } }, 'y')");
    EXPECT_NE(std::string::npos, log.find("Tag: 'Convert value to string'): Error: no text"));
    EXPECT_TRUE(Logged(log, "QPLX_LOG_INFO", "x  y\n"));
}

} // namespace
