/*
 * Checks a script whose lines each give a frame number, a source and its words: reading text
 * queues the lines, and running a frame passes the words of those due to the source they name. The
 * fixture registers its sources before any text is read, and the tests judge what ran by the
 * recorded lines and the pending count. A broken line costs only itself and a warning, while an
 * unreadable file raises an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "ios/FrameScript.h"
#include "support/LogAssertions.h"

using ios::FrameScript;

namespace {

// A script with the sources "say" (records its words) and "fail" (throws).
class FrameScriptTest : public ::testing::Test {
protected:
    FrameScriptTest() {
        // Joins the words with single spaces, so a recorded line shows where the text was split,
        // not how it was spaced.
        script.addSource("say", [this](const FrameScript::Arguments& words) {
            std::string line;
            for (const std::string& word : words) {
                line += (line.empty() ? "" : " ") + word;
            }
            said.push_back(line);
        });
        script.addSource("fail", [](const FrameScript::Arguments&) { throw std::runtime_error("cannot do that"); });
    }

    FrameScript script;
    std::vector<std::string> said;
};

TEST_F(FrameScriptTest, RunsEachLineOnceBeforeItsFrameInFrameThenFileOrder) {
    script.readText("lines", "# a comment\n"
                             "\n"
                             "3 say third\n"
                             "1 say first   of\tframe 1\r\n"
                             "0 say before everything\n"
                             "   # another comment\n"
                             "1 say second of frame 1\n"
                             "10 say late\n");
    // Of the eight lines, the two comments and the empty one queue nothing.
    EXPECT_EQ(5u, script.getPendingCount());
    script.runFrame(1);
    EXPECT_EQ((std::vector<std::string>{"before everything", "first of frame 1", "second of frame 1"}), said);
    // Frame 1's lines are used up and frame 2 has none, so the count stays at three.
    script.runFrame(1);
    script.runFrame(2);
    EXPECT_EQ(3u, said.size());
    // A frame that was never run still has its lines run before a later one.
    script.runFrame(5);
    EXPECT_EQ("third", said.back());
    EXPECT_EQ(1u, script.getPendingCount());
}

TEST_F(FrameScriptTest, SkipsBrokenLinesWithAWarningNamingTheirLineAndGoesOn) {
    ::testing::internal::CaptureStdout();
    // Output is captured from before the reading, so a warning is found whether reading or running
    // gives it.
    script.readText("answers.simulate", "x say bad frame\n"
                                        "-1 say negative\n"
                                        "2\n"
                                        "2 weather sunny\n"
                                        "2 fail now\n"
                                        "2 say still here\n");
    script.runFrame(2);
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The failing line shares frame 2 with this one: its exception must not end the frame.
    EXPECT_EQ((std::vector<std::string>{"still here"}), said);
    for (const char* warning : {"answers.simulate line 1: 'x' is no frame number; the line is skipped.",
                                "answers.simulate line 2: '-1' is no frame number; the line is skipped.",
                                "answers.simulate line 3: no source after the frame; the line is skipped.",
                                "answers.simulate line 4: unknown source 'weather'; the line is skipped.",
                                "answers.simulate line 5: cannot do that; the line is skipped."}) {
        EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", warning));
    }
}

TEST_F(FrameScriptTest, AFileThatCannotBeReadIsRefused) {
    EXPECT_THROW(script.readFile("/nonexistent/answers.simulate"), com::tessarine::core::IllegalArgumentException);
    EXPECT_EQ(0u, script.getPendingCount());
}

} // namespace
