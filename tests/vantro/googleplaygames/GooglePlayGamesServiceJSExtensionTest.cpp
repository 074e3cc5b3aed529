// The Play Games extension in the test host over this machine's Play Games
// service: sign-in with the account a simulation names, the refused calls,
// and signed requests and achievement unlocks to a loopback web API
// answering from a table, against
// the golden transcripts and request logs of the fixture games.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/String.h"
#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/LoopbackServer.h"
#include "support/SocialPackages.h"
#include "vantro/googleplaygames/AbstractGooglePlayGamesService.h"
#include "vantro/googleplaygames/GooglePlayGamesServiceJSExtension.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;
using testsupport::SocialPackages;

using namespace ::com::tessarine::core;
using namespace ::vantro::googleplaygames;

// A service that writes down what each operation was given.
class RecordingService : public AbstractGooglePlayGamesService {
public:
    void init(const std::string& clientId) override { calls.push_back("init '" + clientId + "'"); }
    // Signed out throughout, yet the request rows below are still recorded, so the extension hands
    // requests on without asking for a signed-in player first.
    bool isLoggedIn() override { return false; }
    GooglePlaySession getSession() override { return GooglePlaySession(); }
    void authorize(const SPDictionary&, const SessionCallback&) override { calls.push_back("authorize"); }
    void disconnect(const Callback&) override {}
    void request(const std::string& path, const SPDictionary&, const std::string& method, const SPData& body,
                 const SPDictionary&, const RequestCallback&) override {
        // The body is written only when there is one, so an entry that ends after its path means
        // the extension passed null data.
        calls.push_back(method + " " + path + (body ? " body " + body->toString() : ""));
    }
    void showLeaderboard(const std::string& id, int32 scope, const Callback&) override {
        calls.push_back("showLeaderboard '" + id + "' " + std::to_string(scope));
    }
    void showAchievements(const Callback&) override {}
    void shareMessage(const GooglePlayShareMessage& message, const Callback&) override {
        calls.push_back("shareMessage '" + message.url + "' '" + message.mediaTitle + "'");
    }
    void unlockAchievement(const std::string&, bool, const Callback&) override {}

    // One list for all operations, so a single comparison checks the arguments and the order of
    // the calls together.
    std::vector<std::string> calls;
};

// Wraps a double as the plain object type that the argument lists hold.
SPObject number(float64 value) {
    return Number::New(value);
}

// Both wrappers are empty: the object is recognisable as a function but has nothing to run. That
// is enough here, because the recording service never answers its callbacks.
SPObject scriptFunction() {
    return std::make_shared<Function>(Function::SyncFunctionWrapper(), Function::AsyncFunctionWrapper());
}

// The extension's own reading of arguments, natively: optional ones never take the callback.
TEST(GooglePlayGamesServiceJSExtensionNativeTest, OptionalArgumentsAreReadBeforeTheCallback) {
    const auto service = std::make_shared<RecordingService>();
    const auto extension = std::make_shared<GooglePlayGamesServiceJSExtension>();
    // The property has the same name as the dependency that configurePlayGames declares for the
    // packaged game. It must be set before the calls, since a command without a service throws, as
    // the next test shows.
    extension->set("service", service);
    SPError error;
    const auto body = Dictionary::New();
    body->put("k", String::New("v"));
    // Leaves the method out, so the GET in the expected entries is the extension's own default.
    const auto requestArgs = [](const std::string& path, const SPObject& body) {
        const auto args = Dictionary::New();
        args->put("path", String::New(path));
        args->put("body", body);
        return args;
    };
    const auto share = Dictionary::New();
    share->put("url", String::New("u"));
    // Each pair is a command and its arguments. In the first, the function sits where the time
    // scope would be; it must be taken as the callback and the scope must fall back to 0. The
    // third gives the scope as 2.0, which reaches the service as the integer 2. A number or a
    // function given to init is not taken as a client id.
    const std::vector<std::pair<std::string, GooglePlayGamesServiceJSExtension::Arguments>> calls = {
        {"showLeaderboard", {String::New("board"), scriptFunction()}},
        {"showLeaderboard", {scriptFunction()}},
        {"showLeaderboard", {String::New("b"), number(2.0), scriptFunction()}},
        {"init", {number(7.0)}},
        {"init", {scriptFunction()}},
        {"request", {requestArgs("/d", body)}},
        {"request", {requestArgs("/e", String::New("")), scriptFunction()}},
        {"request", {requestArgs("/n", String::New("5"))}},
        {"shareMessage", {share}},
    };
    // The error object is shared by all the calls and checked once at the end, so an error left by
    // one of them fails the test.
    for (const auto& call : calls) {
        extension->makeCallAsync(call.first, call.second, error);
    }
    // The entries stand in the order of the calls above. A dictionary body arrives as its JSON
    // text, while a string body is sent as it is, so "5" gains no quotes.
    EXPECT_EQ((std::vector<std::string>{"showLeaderboard 'board' 0", "showLeaderboard '' 0", "showLeaderboard 'b' 2",
                                        "init ''", "init ''", "GET /d body {\"k\":\"v\"}", "GET /e", "GET /n body 5",
                                        "shareMessage 'u' ''"}),
              service->calls);
    EXPECT_FALSE(error);
}

TEST(GooglePlayGamesServiceJSExtensionNativeTest, WithoutAServiceEveryCommandIsRefusedAndNothingBreaks) {
    const auto extension = std::make_shared<GooglePlayGamesServiceJSExtension>();
    // Neither the null argument nor ending an extension that never had a service may crash.
    extension->dependenciesSolved(nullptr);
    extension->end();
    SPError error;
    // Asking for the player without a service gives a null result, where the asynchronous commands
    // below throw.
    EXPECT_FALSE(extension->makeCall("getLocalPlayer", {}, error));
    // The arguments are complete, so the exception can only be about the missing service.
    EXPECT_THROW(extension->makeCallAsync("authorize", {Dictionary::New(), scriptFunction()}, error),
                 IllegalStateException);
    EXPECT_THROW(extension->makeCallAsync("disconnect", {}, error), IllegalStateException);
    EXPECT_THROW(extension->makeCallAsync("signIn", {}, error), IllegalArgumentException) << "unknown names first";
    // The command exists only in its asynchronous form, so the synchronous call treats it as an
    // unknown name and throws the argument exception, not the state one.
    EXPECT_THROW(extension->makeCall("authorize", {}, error), IllegalArgumentException);
}

// Each test writes its game files, calls configurePlayGames and then runs the host as a separate
// program, so what happened is read from the exit status and the output.
class GooglePlayGamesServiceJSExtensionTest : public GamePackage {
protected:
    // The Play Games service (with data) and its extension, handed to the script service.
    void configurePlayGames(const std::string& serviceData = "", const std::string& services = "",
                            const std::string& scriptDependencies = "") {
        Configuration configuration;
        // The extension names the service as its dependency and the script service names the
        // extension, so the three form a chain. Further services are appended as ready-made
        // configuration text, with their own entries in the script dependencies if the page is to
        // use them.
        configuration.services =
            SocialPackages::service("PlayGames", "vantro::googleplaygames::IOSGooglePlayGamesService", serviceData) +
            SocialPackages::service("PlayGamesExt", "vantro::googleplaygames::GooglePlayGamesServiceJSExtension", "",
                                    SocialPackages::dependency("PlayGames", "service")) +
            services;
        configuration.scriptDependencies = SocialPackages::dependency("PlayGamesExt", "extension") + scriptDependencies;
        configure(configuration);
    }

    // Returns the path for the host's simulate option. The file lies in the test's own folder, and
    // a second call in the same test would replace it.
    std::string writeSimulation(const std::string& lines) const {
        const std::string path = folder.path + "/simulation.txt";
        writeFile(path, lines);
        return path;
    }

    // The request log's entries (a line and its indented lines) in text order: the game sends them at once.
    static std::string sortedRequests(const std::string& log) {
        std::vector<std::string> entries;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            // A line that does not begin with two spaces opens a new entry. The second condition
            // covers a log whose first line is indented: without it, back() would be called on an
            // empty vector.
            if (line.rfind("  ", 0) != 0 || entries.empty()) {
                entries.emplace_back();
            }
            // getline strips the newline, so it is put back; the last line gets one even if the
            // log did not end with it. The lines "B", "  x", "A" thus become two entries and come
            // out as "A", "B", "  x", with the indented line still under its own request.
            entries.back() += line + "\n";
        }
        std::sort(entries.begin(), entries.end());
        std::string sorted;
        for (const std::string& entry : entries) {
            sorted += entry;
        }
        return sorted;
    }

    // Reads from the same folder that holds the answer table given to the loopback server.
    static std::string golden(const std::string& name) {
        return readFile(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name);
    }
};

TEST_F(GooglePlayGamesServiceJSExtensionTest, SignInFollowsTheSimulatedAccountAndRefusedCallsSayWhy) {
    copyFixture("playgames-sign-in");
    writeGameFile("game/extension-log.js", readFile(SocialPackages::logHelpersPath()));
    configurePlayGames();
    // The simulation line gives the token tok-1, the player player-7 and the expiry in whole
    // seconds. They are fixed values, so what the script prints about the session can be compared
    // with a golden transcript.
    const ProgramRun result =
        run(PEVRIXJS_TEST_HOST, 60,
            "--simulate '" + writeSimulation("10 playgames account tok-1 player-7 1900000000\n") + "'");
    // Checked first and fatally, since comparing the transcript of a failed run would only hide
    // the cause.
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("playgames-sign-in", result.output);
    // The views are simulated: the log names the leaderboard that would show.
    EXPECT_NE(std::string::npos, result.output.find("Leaderboard 'board' asked for, time scope 0")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("Leaderboard '' asked for, time scope 0")) << result.output;
}

TEST_F(GooglePlayGamesServiceJSExtensionTest, RequestsAndUnlocksAreSignedEscapedAndAnsweredAsTheAPIAnswers) {
    // The server answers from the table and writes down every request.
    const std::string requests = folder.path + "/requests.txt";
    // The server takes the table and the log path from the environment as it starts, so both must
    // be set before it is constructed. They are removed straight afterwards so that a server
    // started later in this process, such as the reload test's, does not inherit them.
    setenv("LOOPBACK_TABLE", (std::string(PEVRIXJS_SERVICE_FIXTURES) + "/playgames-requests.table.json").c_str(), 1);
    setenv("LOOPBACK_REQUESTS", requests.c_str(), 1);
    const testsupport::LoopbackServer server;
    unsetenv("LOOPBACK_TABLE");
    unsetenv("LOOPBACK_REQUESTS");
    ASSERT_TRUE(server.isRunning());
    // Frames run back to back while the answers come in real time: enough of them for a loaded machine.
    copyFixture("playgames-requests");
    writeGameFile("game/extension-log.js", readFile(SocialPackages::logHelpersPath()));
    // The port is known only once the server runs, so the page gets the address from a small
    // script written here and not from the fixture.
    writeGameFile("game/api.js", "var API = '" + server.url("") + "';");
    configurePlayGames();
    const ProgramRun result =
        run(PEVRIXJS_TEST_HOST, 3000, "--simulate '" + writeSimulation("0 playgames account tok-9 p-1\n") + "'",
            "PEVRIXJS_PLAYGAMES_URL='" + server.url("/api/") + "'");
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("playgames-requests", result.output);
    EXPECT_NE(std::string::npos, result.output.find("Error parsing Google Play Games response: ")) << result.output;
    // This machine shows no notification: the log tells that one would show, for a new unlock only.
    EXPECT_NE(std::string::npos, result.output.find("Achievement 'ach-1' unlocked")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("Achievement 'a/b c' unlocked")) << result.output;
    // Cutting the fixed front off the address leaves the port's digits, for example 40123. This
    // relies on url adding nothing after the port when it is given no path.
    const std::string port = server.url("").substr(std::string("http://127.0.0.1:").size());
    // The port differs between runs, so ":40123" is turned into ":PORT" to make the log comparable
    // with the golden file.
    const std::string made = sortedRequests(std::regex_replace(readFile(requests), std::regex(":" + port), ":PORT"));
    EXPECT_EQ(golden("playgames-requests.requests"), made);
    // The expectation above does not end the test, so this branch still runs after a mismatch.
    if (made != golden("playgames-requests.requests")) {
        // Kept beside the golden images' failures, to read or to take as the new golden.
        boost::filesystem::create_directories(PEVRIXJS_TEST_GOLDEN_FAILURES);
        // Writes the text with the port replaced and the entries sorted, exactly as it was
        // compared, so that it can serve as a golden file unchanged.
        writeFile(std::string(PEVRIXJS_TEST_GOLDEN_FAILURES) + "/playgames-requests.requests", made);
    }
}

TEST_F(GooglePlayGamesServiceJSExtensionTest, WithoutTheAPIAddressNothingIsSentAndTheCallerIsAnswered) {
    boost::filesystem::create_directories(package + "/game");
    // The listener is registered before init is called from the timer, so the page cannot miss the
    // session change that makes it send its request.
    writeGameFile("game/index.html", R"(<html><body><script>
var pg = ext.QPLX_SRV_GOOGLE_PLAY_GAMES;
pg.addEventListener('onSessionChanged', function (session) {
    pg.makeCallAsync('request', {path: '/x'}, function (result, error) {
        console.log('answered ' + JSON.stringify(result) + ' ' + JSON.stringify(error));
    });
});
setTimeout(function () { pg.makeCallAsync('init'); }, 100);
</script></body></html>)");
    // The page calls init without an id, so the client id is configured in the service's data
    // instead.
    configurePlayGames(SocialPackages::text("client_id", "configured"));
    // The assignment leaves the variable without a value, which the service reports as not set,
    // and it overrides any value in the environment the tests were started from.
    const ProgramRun result =
        run(PEVRIXJS_TEST_HOST, 10, "--simulate '" + writeSimulation("0 playgames account tok p\n") + "'",
            "PEVRIXJS_PLAYGAMES_URL=");
    ASSERT_EQ(0, result.status) << result.output;
    // Comparing the whole transcript shows that the callback ran exactly once, with a null result
    // and an error saying why.
    EXPECT_EQ(std::vector<std::string>{"INFO answered null {\"message\":\"PEVRIXJS_PLAYGAMES_URL is not set: no "
                                       "request is sent\",\"code\":0}"},
              scriptTranscript(result.output));
    EXPECT_NE(std::string::npos, result.output.find("Google Play Games request not sent: PEVRIXJS_PLAYGAMES_URL is "
                                                    "not set"))
        << result.output;
}

TEST_F(GooglePlayGamesServiceJSExtensionTest, AnAnswerAfterTheGameReloadedReachesNoScript) {
    // The first page's request is held by the server until the reloaded page asks it to answer, so that the
    // answer comes after the reload however slowly the frames run; local storage tells the pages apart. The
    // reloaded page's own answer comes after the held one, and ends the run: a fixed number of frames, run back
    // to back, could end it before a slow server answered at all.
    const testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    boost::filesystem::create_directories(package + "/game");
    // The first page finds no mark in local storage and asks for the held path; the reloaded page
    // finds it and asks for the releasing one. The run is ended from inside the request's
    // callback, so it goes on until an answer has reached a live page.
    writeGameFile("game/index.html", R"(<html><body><script>
var pg = ext.QPLX_SRV_GOOGLE_PLAY_GAMES;
var reloaded = localStorage.getItem('loaded') === 'yes';
localStorage.setItem('loaded', 'yes');
pg.addEventListener('onSessionChanged', function () {
    pg.makeCallAsync('request', {path: reloaded ? '/release' : '/hold'}, function () {
        console.log('answered');
        ext.QPLX_TEST_PROBE.makeCall('endRun');
    });
    console.log('sent');
});
setTimeout(function () { pg.makeCallAsync('init', 'client'); }, 100);
</script></body></html>)");
    // The probe is also listed as a script dependency, which is what lets the page reach it and
    // end the run.
    configurePlayGames("", R"(<key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>
          <key>Probe</key>
          <dict><key>serviceClassName</key><string>shelltest::ScriptProbe</string><key>mandatory</key><true/></dict>)",
                       SocialPackages::dependency("Probe", "extension"));
    // The large count is only an upper bound, as the page normally ends the run itself.
    const ProgramRun result =
        run(PEVRIXJS_TEST_HOST, 1000000, "--simulate '" + writeSimulation("0 playgames account tok p\n") + "'",
            "SHELLTEST_RELOAD_AT=12 PEVRIXJS_PLAYGAMES_URL='" + server.url("") + "'");
    ASSERT_EQ(0, result.status) << result.output;
    const std::vector<std::string> transcript = scriptTranscript(result.output);
    // This line proves that the held answer did arrive and was turned away. Without it, the test
    // would also pass if the answer had never come.
    EXPECT_TRUE(contains(transcript, "ERROR The script function's context has ended; it is not called"))
        << result.output;
    // A second such line would mean that the first page's callback ran after its page was gone.
    EXPECT_GE(1, std::count(transcript.begin(), transcript.end(), "INFO answered")) << "the reloaded page's only";
}

TEST_F(GooglePlayGamesServiceJSExtensionTest, BadSimulationLinesAreRefusedWithTheirReason) {
    boost::filesystem::create_directories(package + "/game");
    writeGameFile("game/index.html", "<html><body></body></html>");
    configurePlayGames();
    // The first line lacks the token and the player, the second has a negative expiry and the
    // third uses a word other than account; the last is one of the accepted forms. Bad lines are
    // reported in the log and do not stop the host, so the status is still 0.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 5,
                                  "--simulate '" +
                                      writeSimulation("1 playgames account\n1 playgames account t p -5\n"
                                                      "1 playgames login t p\n1 playgames account none\n") +
                                      "'");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("expected: account TOKEN PLAYERID [EXPIRY] | account none"))
        << result.output;
    // The message quotes the refused text, so the faulty value can be found in a longer
    // simulation.
    EXPECT_NE(std::string::npos, result.output.find("EXPIRY must be a whole number of seconds: '-5'")) << result.output;
}

} // namespace
