// Games that make requests and follow event streams against the loopback
// server, and keep local storage, run as packages headless. Their scripts and
// golden transcripts are the script tests'. Transfers take the system's time,
// which headless frames do not follow: those games run in the test host and
// end the run themselves once done (its probe extension's endRun).

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Sha1.h"
#include "support/BuildPaths.h"
#include "support/LoopbackServer.h"
#include "support/ScriptFixturePackage.h"

namespace {

using testsupport::ProgramRun;

class JavaScriptServiceJSCoreNetworkTest : public testsupport::ScriptFixturePackage {
protected:
    // The package fixture name with the script fixtures scripts, the server's address in base.js, the probe.
    void makeGame(const std::string& name, const std::vector<std::string>& scripts) const {
        copyFixture(name);
        copyScriptFixtures(scripts);
        writeGameFile("game/base.js", "var base = '" + server.url("") + "';\n");
        configure(withProbe());
    }

    testsupport::LoopbackServer server;
};

TEST_F(JavaScriptServiceJSCoreNetworkTest, RequestsFireTheirEventsInOrderWithTheReadyStateOfEachMoment) {
    ASSERT_TRUE(server.isRunning());
    makeGame("requests", {"xhr-helpers.js", "xhr-events.js"});
    // Transfers take the system's time, which headless frames do not follow: the game ends the run once done.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    expectLines(scriptGolden("xhr-events"), consoleLines(result.output), result.output);
    EXPECT_TRUE(logged(result.output, "ERROR",
                       "GET RESOURCE XHR '" + server.url("/status/404") +
                           "': The server responded with status 404 (NOT_FOUND)"));
    EXPECT_TRUE(logged(result.output, "ERROR",
                       "GET RESOURCE XHR '" + server.url("/slow?ms=4000") + "': Timeout (1.50 seconds)"));
    EXPECT_EQ(std::string::npos, result.output.find("JavaScript Exception")) << result.output;
}

TEST_F(JavaScriptServiceJSCoreNetworkTest, EventStreamsMakeTheirEventsAndADroppedOneReconnectsWithoutTheCutLine) {
    ASSERT_TRUE(server.isRunning());
    makeGame("event-streams", {"event-source-helpers.js", "event-source-messages.js"});
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    std::vector<std::string> expected = scriptGolden("event-source-messages");
    expected.insert(expected.end(),
                    {"messages requests: /events/messages -, ", "open (1)", "message (1) \"whole\" id 1", "error (0)",
                     "open (1)", "message (1) \"after\" id 1",
                     "dropped requests: /events/messages -, /events/sse-drop-midline -, "
                     "/events/sse-drop-midline 1, "});
    expectLines(expected, consoleLines(result.output), result.output);
    EXPECT_TRUE(logged(result.output, "ERROR", "a listener fails")) << result.output;
    EXPECT_TRUE(logged(result.output, "ERROR", "GET'" + server.url("/events/sse-drop-midline") + "': "))
        << result.output;
}

// A response that streams in faster than the game handles it leaves the frames their pace: each pass of the main
// loop takes a bounded share of it.
TEST_F(JavaScriptServiceJSCoreNetworkTest, FramesKeepRunningWhileALargeResponseStreamsIn) {
    ASSERT_TRUE(server.isRunning());
    makeGame("large-download", {});
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> lines = consoleLines(result.output);
    ASSERT_EQ(2u, lines.size()) << result.output;
    EXPECT_EQ("status 200, 104857600 bytes, pattern intact: true", lines[0]);
    // A pass takes about 1 MiB of the response: 100 MiB come in about 100 passes, each with its frame.
    int frames = 0;
    ASSERT_EQ(1, std::sscanf(lines[1].c_str(), "frames while it streamed: %d", &frames)) << lines[1];
    EXPECT_GE(frames, 90) << result.output;
}

// A stream line that never ends is given up once it passes the bound of a line: the source closes with one
// "error" and an ERROR line, and the frames ran on while it streamed.
TEST_F(JavaScriptServiceJSCoreNetworkTest, AnEventLineWithoutAnEndClosesItsSourceAndFramesRunOn) {
    ASSERT_TRUE(server.isRunning());
    makeGame("endless-event-line", {"event-source-helpers.js"});
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> lines = consoleLines(result.output);
    ASSERT_EQ(4u, lines.size()) << result.output;
    EXPECT_EQ((std::vector<std::string>{"open (1)", "message (1) \"before\"", "error (2)"}),
              std::vector<std::string>(lines.begin(), lines.begin() + 3));
    // The 4 MiB of the line come at about 1 MiB a pass, each pass with its frame.
    int frames = 0;
    ASSERT_EQ(1, std::sscanf(lines[3].c_str(), "frames while the line streamed: %d", &frames)) << lines[3];
    EXPECT_GE(frames, 3) << result.output;
    EXPECT_TRUE(logged(result.output, "ERROR",
                       "The event stream '" + server.url("/events/endless-line") +
                           "' sent a line longer than 4194304 bytes; the source is closed"))
        << result.output;
}

TEST_F(JavaScriptServiceJSCoreNetworkTest, ASecondRunOfAGameReadsWhatTheFirstStoredExactly) {
    copyFixture("local-storage");
    copyScriptFixtures({"local-storage-first-run.js", "local-storage-second-run.js"});
    configure();
    const ProgramRun first = run(PEVRIXJS_PROGRAM, 20);
    ASSERT_EQ(0, first.status) << first.output;
    EXPECT_EQ(std::vector<std::string>(), consoleLines(first.output)) << first.output;

    // Internal storage is the package's data folder.
    const std::string store = dataStorage() + "/ls.cdf";
    ASSERT_TRUE(boost::filesystem::exists(store)) << first.output;
    // The store's fixed password as the command-line tool takes a key.
    const ProgramRun list = testsupport::runProgram("openssl enc -d -aes-128-ecb -K 6877626552523832376a6b71332e0000 "
                                                    "-in '" +
                                                    store + "'");
    ASSERT_EQ(0, list.status) << list.output;
    EXPECT_EQ(std::string::npos, list.output.find('\n')) << "one line: " << list.output;
    EXPECT_NE(std::string::npos, list.output.find("&lt;tag&gt; &amp; entity")) << list.output;

    const ProgramRun second = run(PEVRIXJS_PROGRAM, 20);
    ASSERT_EQ(0, second.status) << second.output;
    expectLines(scriptGolden("local-storage-second-run"), consoleLines(second.output), second.output);
}

// A text the store's file cannot hold (a NUL character) is kept in memory and left out of the file; every other
// item, set before it or after, reaches the next run.
TEST_F(JavaScriptServiceJSCoreNetworkTest, ATextWithANulCharacterCostsNoOtherItemItsSave) {
    copyFixture("local-storage-nul");
    configure();
    const ProgramRun first = run(PEVRIXJS_PROGRAM, 30);
    ASSERT_EQ(0, first.status) << first.output;
    expectLines({"in memory: \"binary\\u0000data\", 4 items"}, consoleLines(first.output), first.output);
    for (const char* key : {"save", "key\\u0000with NUL"}) {
        EXPECT_TRUE(logged(first.output, "ERROR", std::string("The local storage item '") + key + "' cannot be saved"))
            << key << "\n" << first.output;
    }
    EXPECT_FALSE(logged(first.output, "ERROR", "Failed to save local storage dictionary file")) << first.output;

    const ProgramRun second = run(PEVRIXJS_PROGRAM, 5);
    ASSERT_EQ(0, second.status) << second.output;
    expectLines({"the next run: after=2, before=1"}, consoleLines(second.output), second.output);
}

// A game's bodies reach the server byte for byte; its files read as bytes, and a ".cdf" twin is deciphered with
// the game's key into both text and bytes.
TEST_F(JavaScriptServiceJSCoreNetworkTest, BodiesReachTheServerExactlyAndFilesReadAsTheirBytes) {
    ASSERT_TRUE(server.isRunning());
    copyFixture("request-bodies");
    writeGameFile("game/base.js", "var base = '" + server.url("") + "';\n");
    std::string binary;
    for (int i = 0; i < 100 * 1024; ++i) {
        binary += static_cast<char>((i * 7 + i / 256) & 0xff);
    }
    writeGameFile("game/blob.bin", binary);
    writeGameFile("game/data.txt", "the plain file beside its twin");
    writeGameFile("game/plain.txt", "no twin");
    const std::string secret = folder.path + "/secret.txt";
    writeFile(secret, "secret <text>\n");
    const ProgramRun enciphered =
        testsupport::runProgram(std::string(PEVRIXJS_CIPHER_TOOL) + " encipher --password 'game key' '" + secret +
                                "' '" + package + "/game/data.txt.cdf'");
    ASSERT_EQ(0, enciphered.status) << enciphered.output;
    Configuration configuration = withProbe();
    configuration.scriptData = "<key>decipher</key><string>game key</string>";
    configure(configuration);
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, UNTIL_THE_GAME_ENDS);
    ASSERT_EQ(0, result.status) << result.output;

    const auto echo = [](const std::string& bytes) {
        return "length " + std::to_string(bytes.size()) + " sha1 " + platform::Sha1::hexDigest(bytes);
    };
    uint32_t fnv = 0x811c9dc5u;
    for (const char c : binary) {
        fnv = (fnv ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    char digest[9];
    std::snprintf(digest, sizeof digest, "%x", fnv);
    expectLines({"arraybuffer before data: null", "a string: " + echo("a\xc3\xa9"),
                 "an ArrayBuffer: " + echo("\x01\x02\x03\xfa"), "a Uint8Array subarray: " + echo("\x08\x07\x06"),
                 "a DataView: " + echo("\x03\x04\x05"), "an object: " + echo(""), "null: " + echo(""),
                 "blob.bin: 102400 bytes, fnv " + std::string(digest), "data.txt: \"secret <text>\\n\"",
                 "data.txt bytes: 115,101,99,114,101,116,32,60,116,101,120,116,62,10", "plain.txt: no twin"},
                consoleLines(result.output), result.output);
}

// An unreadable store is set aside byte for byte under the first free name and a fresh one is written; three
// changes in one pass of the game are one write of the file.
TEST_F(JavaScriptServiceJSCoreNetworkTest, AnUnreadableStoreIsSetAsideAndChangesOfOnePassAreOneWrite) {
    copyFixture("storage-writes");
    configure(withProbe());
    const std::string folder = dataStorage();
    boost::filesystem::create_directories(folder);
    const struct {
        const char* damage;
        std::string bytes;
    } cases[] = {
        {"cut short of a cipher block", std::string("0123456789abcdef012", 19)},
        {"empty", ""},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        writeFile(folder + "/ls.cdf", c.bytes);
        const ProgramRun result = run(PEVRIXJS_TEST_HOST, 60);
        ASSERT_EQ(0, result.status) << result.output;
        expectLines({"items at start: 0", "writes for three changes in one pass: 1"}, consoleLines(result.output),
                    result.output);
        const std::string aside = folder + "/ls.cdf.unreadable-" + std::to_string(++number);
        ASSERT_TRUE(boost::filesystem::exists(aside)) << result.output;
        EXPECT_EQ(c.bytes, readFile(aside));
        EXPECT_TRUE(logged(result.output, "ERROR", "The local storage dictionary file 'ls.cdf' is unreadable: "))
            << result.output;
        const ProgramRun list = testsupport::runProgram(
            "openssl enc -d -aes-128-ecb -K 6877626552523832376a6b71332e0000 -in '" + folder + "/ls.cdf'");
        EXPECT_NE(std::string::npos, list.output.find("<key>run</key><string>1</string>")) << list.output;
    }
}

} // namespace
