// Script WebSockets in games run headless by pevrixjs against WebSocket servers on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/service/js/core/WebSocketConnection.h"
#include "support/BuildPaths.h"
#include "support/LoopbackServer.h"
#include "support/MemoryControlGroup.h"
#include "support/RunningProgram.h"
#include "support/ScriptFixturePackage.h"
#include "support/TestCertificates.h"
#include "support/WebSocketEchoServer.h"
#include "support/WebSocketServerThread.h"

// GCC names the sanitizers with macros, Clang as features.
#if defined(__SANITIZE_THREAD__)
#define SOCKET_TEST_UNDER_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SOCKET_TEST_UNDER_THREAD_SANITIZER
#endif
#endif

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;

// A port nobody listens on, as it stands once the probe is closed.
unsigned short refusedPort() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}

/*!
 A WebSocket server on 127.0.0.1 that completes the opening handshake, then
 reads nothing more: a close sent to it is never answered. It lets go of its
 connections when it goes.
*/
class DeafWebSocketServer {
public:
    DeafWebSocketServer() {
        // The server's only thread stays here: nothing the client sends is read again.
        host.server.set_open_handler([this](websocketpp::connection_hdl) {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [this] { return going; });
        });
        host.start();
    }

    ~DeafWebSocketServer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            going = true;
        }
        released.notify_all();
        host.stop();
    }

    DeafWebSocketServer(const DeafWebSocketServer&) = delete;
    DeafWebSocketServer& operator=(const DeafWebSocketServer&) = delete;

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(host.getPort()) + "/"; }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool going = false;
    testsupport::WebSocketServerThread<websocketpp::config::asio> host;
};

class JSWebSocketTest : public testsupport::ScriptFixturePackage {
protected:
    /*!
     Copies the fixture's game.js and writes its page and harness: the addresses it uses, and
     done(), which logs "done". Each frame is held 3 ms of real time (frames run back to back headless,
     far faster than a network); 50 frames after done() the game ends the run through the test host's
     probe, so that what arrives just after still shows and a slow build never waits on a frame count.
    */
    void prepare(const std::string& fixture, const std::string& server, unsigned short silentPort = 0,
                 const std::string& endless = "") {
        copyFixture(fixture);
        writeGameFile("game/index.html", "<html><body><script src='harness.js'></script>"
                                         "<script src='game.js'></script></body></html>");
        writeGameFile("game/harness.js",
                      "var SERVER = '" + server + "', REFUSED_PORT = " + std::to_string(refusedPort()) +
                          ", SILENT_PORT = " + std::to_string(silentPort) + ", ENDLESS = '" + endless +
                          "';\n"
                          "var finished = false, framesLeft = 50;\n"
                          "function done() { if (!finished) { finished = true; console.log('done'); } }\n"
                          "(function pace() {\n"
                          "    if (finished && --framesLeft === 0) { ext.QPLX_TEST_PROBE.makeCall('endRun'); }\n"
                          "    var until = Date.now() + 3;\n"
                          "    while (Date.now() < until) {}\n"
                          "    requestAnimationFrame(pace);\n"
                          "})();\n");
        configure(withProbe());
    }

    // The resolver's text for a name that does not resolve depends on the machine: named by its place here.
    static std::vector<std::string> withResolverTextHidden(std::vector<std::string> lines) {
        const std::string prefix = "ERROR WebSocket Exception: ";
        for (std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0 && line != prefix + "Invalid WebSocket URI") {
                line = prefix + "(the resolver's text)";
            }
        }
        return lines;
    }
};

TEST_F(JSWebSocketTest, TextAndBinaryMessagesComeBackWithTheirBytesAndCloseIsGoingAway) {
    testsupport::PlainWebSocketServer server;
    prepare("websocket-echo", server.url());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("websocket-echo", result.output);
    const std::vector<int> going = {1001, 1000};
    EXPECT_EQ(going, server.seenCloseCodes(2));
}

TEST_F(JSWebSocketTest, RefusedURLsAndPortsAreLoggedOrFireOneError) {
    prepare("websocket-refusals", "ws://127.0.0.1:1/");
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    std::ifstream golden(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/websocket-refusals.transcript");
    std::vector<std::string> expected;
    for (std::string line; std::getline(golden, line);) {
        expected.push_back(line);
    }
    EXPECT_EQ(expected, withResolverTextHidden(scriptTranscript(result.output))) << result.output;
}

TEST_F(JSWebSocketTest, AThousandMessagesArriveInOrderPastAThrowingListener) {
    testsupport::PlainWebSocketServer server;
    prepare("websocket-stream", server.url());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("websocket-stream", result.output);
}

// A message past what a connection takes closes it, refused by its header before its payload is read: the peer
// hears why (1009), the log says it, and the script gets its usual close event.
TEST_F(JSWebSocketTest, AMessageTooLargeClosesTheConnectionWithAWarningAndCode1009) {
    testsupport::PlainWebSocketServer server;
    prepare("websocket-too-large", server.url());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("websocket-too-large", result.output);
    EXPECT_EQ(std::vector<int>{1009}, server.seenCloseCodes(1)) << result.output;
}

// A game sends to a peer that reads nothing more than all sockets may have still to send (the bound lowered for the
// test): the send past it closes the connection at once, with a warning naming the bound, "error" and "close", and
// the game runs on.
TEST_F(JSWebSocketTest, SendsPastTheBoundOfWhatIsStillToBeSentCloseTheConnection) {
    DeafWebSocketServer server;
    prepare("websocket-queue-bound", server.url());
    const ProgramRun result =
        run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS, "", "PEVRIXJS_TEST_LARGEST_SOCKET_QUEUE=16777216");
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("websocket-queue-bound", result.output);
}

// In a control group smaller than the defaults assume, the bounds are the group's shares: endless bodies fail at a
// quarter of it together (read as arraybuffers: what text costs is bounded apart) and sends at an eighth, each with
// its warning, before the group's limit is reached, and the game runs on to its end.
TEST_F(JSWebSocketTest, InAControlGroupSmallerThanTheDefaultsBodiesAndSendsFailAtItsShares) {
#ifdef TESTSUPPORT_SANITIZED
    GTEST_SKIP() << "a sanitizer's own memory (its shadow, its quarantine of freed blocks) does not fit the group";
#endif
    const long long limit = 256LL << 20;
    const testsupport::MemoryControlGroup group(limit);
    if (!group.isMade()) {
        GTEST_SKIP() << group.getWhyNot();
    }
    testsupport::LoopbackServer loopback;
    ASSERT_TRUE(loopback.isRunning());
    DeafWebSocketServer server;
    prepare("bounds-in-a-small-group", server.url(), 0, loopback.url("/endless"));
    const ProgramRun result = testsupport::runProgram(group.entering() + "timeout 120 " +
                                                      commandLine(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS));
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("The process has 256 MiB of memory")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("the game's memory budget is 64 MiB, response bodies in memory "
                                                    "take at most 64 MiB together, and WebSockets' messages still to "
                                                    "be sent 32 MiB"))
        << result.output;
    const std::vector<std::string> transcript = scriptTranscript(result.output);
    EXPECT_EQ(6, std::count(transcript.begin(), transcript.end(), "INFO a body failed")) << result.output;
    EXPECT_EQ(1, std::count(transcript.begin(), transcript.end(), "INFO the socket closed")) << result.output;
    ASSERT_FALSE(transcript.empty()) << result.output;
    EXPECT_EQ("INFO done", transcript.back()) << result.output;
    EXPECT_NE(std::string::npos,
              result.output.find("The responses kept in memory would pass " + std::to_string(limit / 4) + " bytes"))
        << result.output;
    EXPECT_NE(std::string::npos,
              result.output.find("the messages still to be sent would pass " + std::to_string(limit / 8) + " bytes"))
        << result.output;
}

// The program always verifies: it trusts the tests' authority only when SSL_CERT_FILE names it, and a
// certificate that signs itself never, whatever else the environment holds.
TEST_F(JSWebSocketTest, SecureSocketsNeedATrustedCertificate) {
    const testsupport::TestCertificates certificates;
    ASSERT_TRUE(certificates.isMade());
    testsupport::SecureWebSocketServer trusted(certificates.trusted);
    testsupport::SecureWebSocketServer selfSigned(certificates.selfSigned);
    const std::vector<std::string> refused = {"INFO error: NAME MESSAGE", "INFO done",
                                              "ERROR WebSocket: connection failed"};
    const std::string trustingTheTests = "SSL_CERT_FILE='" + certificates.authority + "'";
    const struct {
        const char* what;
        std::string url;
        std::string environment;
        std::vector<std::string> transcript;
    } cases[] = {
        {"signed by an authority the program trusts", trusted.url(), trustingTheTests,
         {"INFO echo: over TLS", "INFO closed", "INFO done"}},
        {"signed by an authority the program does not trust", trusted.url(), "", refused},
        {"self-signed, with the old switch that skipped verification", selfSigned.url(),
         "PEVRIXJS_TEST_ACCEPT_ANY_CERTIFICATE=1 " + trustingTheTests, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare("websocket-secure", c.url);
        const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS, "", c.environment);
        ASSERT_EQ(0, result.status) << result.output;
        EXPECT_EQ(c.transcript, scriptTranscript(result.output)) << result.output;
    }
}

// A game reloaded, then the program ended, with sockets streaming, open and still connecting: clean and prompt.
TEST_F(JSWebSocketTest, SocketsInEveryStateEndCleanlyWithTheGameAndTheProgram) {
    testsupport::PlainWebSocketServer server;
    // Accepts connections and never answers their handshake.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::address_v4::loopback(), 0});
    prepare("websocket-lifetime", server.url(), silent.local_endpoint().port());
    const auto started = std::chrono::steady_clock::now();
    // The game reloads itself once its open socket has opened, and the game loaded again ends the run 50 frames
    // after its own has: both well before a silent connection's handshake gives up (5 s).
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("shelltest: reload")) << result.output;
    const std::vector<std::string> transcript = scriptTranscript(result.output);
    EXPECT_TRUE(contains(transcript, "INFO open")) << result.output;
    EXPECT_FALSE(contains(transcript, "INFO the silent server failed")) << result.output;
    // Promptly: every connection's thread ended within the application's end, none was left running.
    EXPECT_EQ(std::string::npos, result.output.find("background calls still running")) << result.output;
    EXPECT_LT(seconds, 60) << result.output;
}

// The program ends once its frames are done; the socket's close then waits only briefly for a peer that never answers.
TEST_F(JSWebSocketTest, AtTheEndACloseThatIsNeverAnsweredHoldsTheProgramOnlyBriefly) {
    DeafWebSocketServer server;
    writeGameFile("game/index.html", "<html><body><script src='game.js'></script></body></html>");
    writeGameFile("game/game.js", "var socket = new WebSocket('" + server.url() +
                                      "');\n"
                                      "socket.onopen = function () {\n"
                                      "    console.log('the socket is open');\n"
                                      "    ext.QPLX_TEST_PROBE.makeCall('endRun');\n"
                                      "};\n");
    configure(withProbe());
    testsupport::RunningProgram program(commandLine(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS));
    ASSERT_TRUE(program.waitForOutput("the socket is open", std::chrono::seconds(60))) << program.getOutput();
    ASSERT_TRUE(program.waitForEnd(testsupport::endsWithin)) << program.getOutput();
    EXPECT_EQ(0, program.exitStatus()) << program.getOutput();
    EXPECT_EQ(std::string::npos, program.getOutput().find("background calls still running")) << program.getOutput();
}

// The most sockets a game holds at once, connecting or open.
const int bound = com::tessarine::service::js::core::WebSocketConnection::MAXIMUM_CONNECTIONS;

// The script's code that ends the run.
const char* const endRun = "ext.QPLX_TEST_PROBE.makeCall('endRun');";

// A hostile game opens 50 sockets more than it may hold, to a peer that accepts and never answers: only the bound's
// number try to connect; the rest fail as refused connections do, on a later pass, under one warning. The frames go
// on, and the program ends with its sockets still connecting.
TEST_F(JSWebSocketTest, SocketsPastTheBoundFailAsRefusedAndNeverReachThePeer) {
#ifdef SOCKET_TEST_UNDER_THREAD_SANITIZER
    // There, making the sockets takes longer than a handshake's time-out: the first sockets fail and give their
    // places back before the last are made, which is no longer the flood this test makes.
    GTEST_SKIP() << "ThreadSanitizer's run time makes the sockets slower than the handshake's time-out";
#endif
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::address_v4::loopback(), 0});
    const int extra = 50;
    writeGameFile("game/index.html", "<html><body><script src='game.js'></script></body></html>");
    writeGameFile(
        "game/game.js",
        "var failed = [], closes = 0, frames = 0, ended = false;\n"
        "for (var i = 0; i < " + std::to_string(bound + extra) + "; i++) {\n"
        "    var socket = new WebSocket('ws://127.0.0.1:" + std::to_string(silent.local_endpoint().port()) + "/');\n"
        "    socket.onerror = (function (i) { return function () { failed.push(i); }; })(i);\n"
        "    socket.onclose = function () { closes++; };\n"
        "}\n"
        "console.log('errors within the constructors: ' + failed.length);\n"
        "(function frame() {\n"
        "    if (++frames === 10) {\n"
        "        console.log('refused: ' + failed.length + ', the first ' + failed[0] + ', the last ' +\n"
        "                    failed[failed.length - 1] + ', closes ' + closes);\n"
        "    }\n"
        "    if (frames > 10 && failed.length > " + std::to_string(extra) + " && !ended) {\n"
        "        ended = true;\n"
        "        console.log('a connecting socket failed; the frames went on');\n"
        "        " + endRun + "\n"
        "    }\n"
        "    requestAnimationFrame(frame);\n"
        "})();\n");
    configure(withProbe());
    testsupport::RunningProgram program(commandLine(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS));
    ASSERT_TRUE(program.waitForOutput("refused: ", std::chrono::seconds(60))) << program.getOutput();
    // Every socket that holds a place reaches the peer; a generous wait, for a loaded machine.
    std::vector<boost::asio::ip::tcp::socket> reached;
    silent.non_blocking(true);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (static_cast<int>(reached.size()) < bound && std::chrono::steady_clock::now() < giveUp) {
        boost::system::error_code code;
        boost::asio::ip::tcp::socket accepted(io);
        silent.accept(accepted, code);
        if (code) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            reached.push_back(std::move(accepted));
        }
    }
    ASSERT_EQ(bound, static_cast<int>(reached.size())) << program.getOutput();
    // One connection that fails lets the game end the run, the others still connecting.
    reached.front().close();
    ASSERT_TRUE(program.waitForEnd(std::chrono::seconds(60))) << program.getOutput();
    EXPECT_EQ(0, program.exitStatus()) << program.getOutput();
    const std::string output = program.getOutput();
    // None of the sockets past the bound tried to connect.
    boost::system::error_code code;
    boost::asio::ip::tcp::socket more(io);
    silent.accept(more, code);
    EXPECT_TRUE(code) << "a socket past the bound reached the peer";
    const std::vector<std::string> transcript = scriptTranscript(output);
    EXPECT_TRUE(contains(transcript, "INFO errors within the constructors: 0")) << output;
    EXPECT_TRUE(contains(transcript, "INFO refused: 50, the first " + std::to_string(bound) + ", the last " +
                                         std::to_string(bound + extra - 1) + ", closes 0"))
        << output;
    EXPECT_TRUE(contains(transcript, "INFO a connecting socket failed; the frames went on")) << output;
    const std::string warning = "WARNING WebSocket: a game holds at most " + std::to_string(bound) +
                                " connections, connecting or open; 1 new WebSocket(s) refused until one of them closes";
    EXPECT_EQ(1, std::count(transcript.begin(), transcript.end(), warning)) << output;
    EXPECT_EQ(1, std::count_if(transcript.begin(), transcript.end(),
                               [](const std::string& line) { return line.find("at most") != std::string::npos; }))
        << output;
    EXPECT_EQ(std::string::npos, output.find("background calls still running")) << output;
}

// A socket that closes gives its place back: with the bound's number open, a further socket fails; once one of them
// has closed, a new one opens.
TEST_F(JSWebSocketTest, ASocketThatClosesFreesItsPlaceForANewOne) {
    testsupport::PlainWebSocketServer server;
    writeGameFile("game/index.html", "<html><body><script src='game.js'></script></body></html>");
    writeGameFile("game/game.js",
                  "var SERVER = '" + server.url() + "', sockets = [], opened = 0;\n"
                  "function end(what) { console.log(what); " + endRun + " }\n"
                  "for (var i = 0; i < " + std::to_string(bound) + "; i++) {\n"
                  "    var socket = new WebSocket(SERVER);\n"
                  "    socket.onopen = function () { if (++opened === " + std::to_string(bound) + ") full(); };\n"
                  "    socket.onerror = function () { end('a socket within the bound failed'); };\n"
                  "    sockets.push(socket);\n"
                  "}\n"
                  "function full() {\n"
                  "    console.log('all open');\n"
                  "    var over = new WebSocket(SERVER);\n"
                  "    over.onopen = function () { end('a socket past the bound opened'); };\n"
                  "    over.onerror = function () {\n"
                  "        console.log('past the bound: error');\n"
                  "        sockets[0].onclose = function () {\n"
                  "            console.log('one closed');\n"
                  "            var again = new WebSocket(SERVER);\n"
                  "            again.onopen = function () { end('a new one opened'); };\n"
                  "            again.onerror = function () { end('a new one failed'); };\n"
                  "        };\n"
                  "        sockets[0].close();\n"
                  "    };\n"
                  "}\n");
    configure(withProbe());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    std::vector<std::string> transcript = scriptTranscript(result.output);
    transcript.erase(std::remove_if(transcript.begin(), transcript.end(),
                                    [](const std::string& line) { return line.rfind("INFO", 0) != 0; }),
                     transcript.end());
    const std::vector<std::string> expected = {"INFO all open", "INFO past the bound: error", "INFO one closed",
                                               "INFO a new one opened"};
    EXPECT_EQ(expected, transcript) << result.output;
}

} // namespace
