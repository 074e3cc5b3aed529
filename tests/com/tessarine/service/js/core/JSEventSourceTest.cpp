/*
 * Drives script EventSource objects against a loopback server and checks the events they fire, the
 * requests they send and the delays between connections. Scripts record events in globals such as
 * transcript, opens and errors, which the tests read back as text. A typical test runs the main
 * loop until an error arrives, moves the virtual clock up to the reconnection delay, and runs the
 * loop again to see whether a new request was made.
 */
#include "com/tessarine/service/js/core/JSEventSource.h"

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/service/js/WebKitContext.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "support/GoldenTranscripts.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/ResourceTestApplication.h"
#include "support/ScriptTestHost.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::WebKitContext;

namespace {

// Both values are in nanoseconds.
const long long fiveSeconds = 5000000000LL;
const long long millisecond = 1000000LL;

// Event sources in the real global context, on the loopback server's streams, with the main loop's delayed
// calls on virtual time: a reconnection waits until the test moves the clock.
class JSEventSourceTest : public ::testing::Test {
protected:
    // Virtual time is switched on before any script runs, so that every source made by a test has
    // its reconnection on the clock the test moves.
    JSEventSourceTest() {
        platform::Clock::useVirtualTime();
        host.evaluateFixture("event-source-helpers.js");
        host.evaluate("var base = '" + server.url("") + "';");
    }

    // The clock setting is global to the process; without this, later tests would stay on virtual
    // time.
    ~JSEventSourceTest() override { platform::Clock::useSystemTime(); }

    std::string evaluate(const std::string& script) { return host.text(host.evaluate(script)); }

    // Runs the main loop until script answers true; false after five seconds.
    bool runUntil(const std::string& script) {
        // The script is evaluated again on each check, so it should only read state and must yield
        // the boolean true or the text "true".
        return platform::MainLoop::getMain().runUntil([&]() { return evaluate(script) == "true"; }, fiveSeconds);
    }

    // Runs the main loop for a moment of the system's time, for what should not happen.
    void runAWhile() {
        // The condition never holds, so the full 300 milliseconds pass each time; the virtual
        // clock does not move by this.
        platform::MainLoop::getMain().runUntil([]() { return false; }, 300 * millisecond);
    }

    // Members are built in this order and destroyed in reverse, so the application is there before
    // the script host and outlives it.
    testsupport::PublishedResourceApplication app;
    testsupport::ScriptTestHost host;
    testsupport::LoopbackServer server;
};

TEST_F(JSEventSourceTest, LinesOfEveryKindMakeTheirEvents) {
    ASSERT_TRUE(server.isRunning());
    host.beginLogCapture();
    host.evaluateFixture("event-source-messages.js");
    EXPECT_TRUE(runUntil("source.readyState === 2"));
    // The source is closed by now; the extra time lets any late event or second request show up in
    // the checks below.
    runAWhile();
    const std::string log = host.endLogCapture();
    testsupport::ExpectGoldenTranscript("event-source-messages", host.context(), host.globalAsObject("transcript"));
    EXPECT_NE(std::string::npos, log.find("a listener fails")) << log;
    // The whole list is compared, so exactly one request was made. The "-" stands where a
    // reconnection shows the last event id.
    EXPECT_EQ("/events/messages -\n", evaluate("eventRequests()"));
}

TEST_F(JSEventSourceTest, ARetryFieldSetsTheDelayOfTheNextConnection) {
    ASSERT_TRUE(server.isRunning());
    const struct {
        const char* retry;
        int delay;
    } cases[] = {{"10000", 10000}, {"0", 3000}, {"-5", 3000}, {"12ab", 12}};
    // The delay is read from leading digits, so "12ab" gives 12, while "0" and "-5" leave the
    // default of 3000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retry);
        // The counters are shared by all cases and start again from zero here.
        host.evaluate(std::string("opens = 0; errors = 0; var source = listen(new EventSource(base + "
                                  "'/events/retry?retry=") +
                      c.retry + "'), ['open', 'error']);");
        ASSERT_TRUE(runUntil("errors === 1"));
        // Stops one millisecond short, for example at 11 of 12, where no second connection may
        // have opened; the single millisecond added below then reaches the delay exactly.
        platform::Clock::advance((c.delay - 1) * millisecond);
        runAWhile();
        EXPECT_EQ("1", evaluate("opens"));
        platform::Clock::advance(millisecond);
        EXPECT_TRUE(runUntil("opens === 2"));
        // An open source would go on reconnecting and change the counters of the next case.
        host.evaluate("source.close()");
    }
}

TEST_F(JSEventSourceTest, ADroppedConnectionReconnectsWithTheLastIdAndLosesTheCutLine) {
    ASSERT_TRUE(server.isRunning());
    host.beginLogCapture();
    // The source closes itself on the second stream's message, which ends the test's wait and
    // prevents a third connection.
    host.evaluate("var source = listen(new EventSource(base + '/events/sse-drop-midline'),"
                  "                    ['open', 'message', 'error']);"
                  "source.onmessage = function (event) { if (event.data === 'after') { source.close(); } };");
    ASSERT_TRUE(runUntil("errors === 1"));
    platform::Clock::advance(2999 * millisecond);
    runAWhile();
    EXPECT_EQ("1", evaluate("opens"));
    platform::Clock::advance(millisecond);
    EXPECT_TRUE(runUntil("source.readyState === 2"));
    const std::string log = host.endLogCapture();
    // Nothing stands between "whole" and the error, so the line cut off by the drop made no event.
    // The error carries 0, connecting, as the source means to try again.
    EXPECT_EQ("open (1)|message (1) \"whole\" id 1|error (0)|open (1)|message (1) \"after\" id 1",
              evaluate("transcript.join('|')"));
    // The first request has no id to send; the second sends 1, the id of the last message
    // received.
    EXPECT_EQ("/events/sse-drop-midline -\n/events/sse-drop-midline 1\n", evaluate("eventRequests()"));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "GET'" + server.url("/events/sse-drop-midline") + "': "));
}

TEST_F(JSEventSourceTest, StreamsThatEndOrNeverOpenAsTheyShould) {
    ASSERT_TRUE(server.isRunning());
    // An error with state 0 is followed by another request after the delay, one with state 2 is
    // final. The plain text stream never opens, yet it is tried again.
    const struct {
        const char* path;
        const char* transcript;
        int requestsAfterTheDelay;
    } cases[] = {
        {"split-character", "open (1)|message (1) \"caf\u00e9 au lait\"|error (0)", 2},
        {"no-content", "error (2)", 1},
        {"plain-text", "error (0)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        host.evaluate(std::string("transcript = []; errors = 0; var source = listen(new EventSource(base + "
                                  "'/events/") +
                      c.path + "'), ['open', 'message', 'error']);");
        ASSERT_TRUE(runUntil("errors === 1"));
        EXPECT_EQ(c.transcript, evaluate("transcript.join('|')"));
        platform::Clock::advance(3000 * millisecond);
        runAWhile();
        const std::string requests = evaluate("eventRequests()");
        size_t count = 0;
        // Counts the requests for this case's path only, so those of earlier cases do not matter;
        // starting at + 1 steps past the hit just counted.
        for (size_t at = requests.find(c.path); at != std::string::npos; at = requests.find(c.path, at + 1)) {
            ++count;
        }
        EXPECT_EQ(static_cast<size_t>(c.requestsAfterTheDelay), count) << requests;
        host.evaluate("source.close()");
    }
}

TEST_F(JSEventSourceTest, AClosedOrDroppedSourceMakesNoRequest) {
    ASSERT_TRUE(server.isRunning());
    // The second source is made inside a function and stored nowhere, so no script variable keeps
    // it from being collected.
    host.evaluate("var closed = new EventSource(base + '/events/closed'); closed.close();"
                  "(function () { new EventSource(base + '/events/dropped'); })();");
    // Collects before the main loop gets to run, so the dropped source is gone before its request
    // could go out.
    JSSynchronousGarbageCollectForDebugging(host.context());
    runAWhile();
    // State 2 is closed, and nothing follows the space because the request list is empty.
    EXPECT_EQ("2 ", evaluate("closed.readyState + ' ' + eventRequests()"));
}

TEST_F(JSEventSourceTest, TheConstructorReadsItsArguments) {
    // Relative addresses are resolved against this page: 'stream' replaces index.html and gives
    // /page/stream.
    WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, server.url("/page/index.html"));
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"try { new EventSource(); 'no throw' } catch (e) { e }", "TypeError: Not enough arguments"},
        {"var s = new EventSource('stream'); s.close(); s.url", "/page/stream"},
        {"var s = new EventSource('x', { withCredentials: true }); s.close(); s.withCredentials", "true"},
        {"var s = new EventSource('x'); s.close(); s.withCredentials + ' ' + s.CLOSED + ' ' + EventSource.CLOSED",
         "false 2 undefined"},
    };
    for (const auto& c : cases) {
        const std::string answer = evaluate(c.script);
        // A search rather than a comparison, because the resolved url has the server's address in
        // front of the expected path.
        EXPECT_NE(std::string::npos, answer.find(c.expected)) << c.script << ": " << answer;
    }
    // The context is reached through a shared instance, so this server's address is taken out
    // again.
    WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
}

} // namespace
