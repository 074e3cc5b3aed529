/*
 * Drives an IOSWebView through page loads, script evaluations, native bindings and alerts, on a
 * page that needs no display. The fixture installs a test application with a screen scale of 2,
 * has the GUI creator make the view and attaches a recorder of load events. Loads and asynchronous
 * answers arrive only while the main loop is pumped, so the tests start an action, run the loop
 * until a condition holds or nothing is left, and then check. What page scripts and the view log
 * is captured from stdout, then searched or reduced to a transcript for comparison with a golden
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/gui/AbstractWebView.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "ios/com/tessarine/core/gui/IOSWebViewPageReader.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "platform/MainLoop.h"
#include "platform/ScriptWebPage.h"
#include "support/BuildPaths.h"
#include "support/FakeSystemInfo.h"
#include "support/GoldenTranscripts.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"
#include "support/WebViewFixtures.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using ios::com::tessarine::core::gui::IOSGUICreator;
using ios::com::tessarine::core::gui::IOSWebView;

namespace {

// Generous: sanitizer builds on a busy machine are slow, and a wait ends as soon as its condition holds.
const int64 A_MINUTE = 60000000000LL;

using testsupport::boundMethod;
using testsupport::LoadRecorder;
using testsupport::WebViewApplication;

std::string fixtureURL(const std::string& name) {
    return testsupport::webViewFixtureURL(name);
}

// The log lines of the modules "WebView" and "JS" in output, as "<level> <module>: <message>".
std::vector<std::string> transcriptOf(const std::string& output) {
    // Both the needle for the path replacement below and the reason transcripts can be compared
    // between machines: log messages may quote addresses under this folder.
    const std::string fixtures = PEVRIXJS_SCRIPT_FIXTURES;
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        for (const std::string module : {"WebView", "JS"}) {
            const std::string marker = ": [" + module + "] Invoked in ";
            const auto at = line.find(marker);
            // When the marker is absent, at is npos and this sum wraps to a small offset. The
            // search is still well defined, and its result is ignored because the next condition
            // tests at first.
            const auto message = line.find(": ", at + marker.size());
            if (at != std::string::npos && line.compare(0, 9, "QPLX_LOG_") == 0 && message != std::string::npos) {
                std::string kept = line.substr(9, at - 9) + " " + module + line.substr(message);
                // The fixtures' folder differs between checkouts.
                for (auto folder = kept.find(fixtures); folder != std::string::npos; folder = kept.find(fixtures)) {
                    kept.replace(folder, fixtures.size(), "<fixtures>");
                }
                lines.push_back(kept);
            }
        }
    }
    return lines;
}

// Pages without a display: the script-only page serves whatever the machine has.
class IOSWebViewTest : public ::testing::Test {
protected:
    // The application is installed as the global instance before its platform layer and the view
    // are made, and its services are filled in before the view exists. The recorder is attached
    // last, so it is there for every load a test starts.
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        framework::Application::setInstance(application);
        application->createPlatformLayer();
        application->webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
        application->xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
        // Pixel sizes given to a view are halved when read back: a width of 640 returns as 320.
        systemInfo->screenScale = 2;
        application->systemInfo = systemInfo;
        application->guiCreator = creator;
        view = std::dynamic_pointer_cast<IOSWebView>(creator->createWebView());
        view->addWebViewListener(loads);
    }

    // The view ends while the application is still installed. The main loop is shared by the whole
    // process, so it is drained last, or work queued by this test would run inside the next one.
    void TearDown() override {
        view->end();
        framework::Application::setInstance(nullptr);
        platform::MainLoop::getMain().runUntilIdle();
    }

    // Loads url and pumps the main loop until the recorder has seen the load end, whether it
    // finished or failed. Events are cleared first, so a test compares only those of this load. A
    // timeout is reported with the address but does not stop the test.
    void load(const std::string& url) {
        loads->events.clear();
        view->loadURL(url);
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, A_MINUTE)) << url;
    }

    // Polls the page by evaluating pageCondition on each turn of the loop. Results come back as
    // text, hence the comparison with "true"; a condition should therefore yield a real boolean,
    // as "x === true" does even while x is undefined.
    void waitFor(const std::string& pageCondition) {
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil(
            [this, pageCondition]() { return view->evaluateJavaScriptWithResult(pageCondition) == "true"; }, A_MINUTE))
            << pageCondition;
    }

    // Declared first, so it is constructed before the application and the view and destroyed after
    // them.
    const testsupport::WebViewRoots roots;
    const std::shared_ptr<WebViewApplication> application = std::make_shared<WebViewApplication>();
    // Kept beside the application, which holds the same object, so that SetUp can set the scale
    // through its concrete type.
    const std::shared_ptr<testsupport::FakeSystemInfo> systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
    // The tests count open dialogs on the same creator that made the view, since a message box
    // raised by a page is queued there.
    const std::shared_ptr<IOSGUICreator> creator = std::make_shared<IOSGUICreator>();
    const std::shared_ptr<LoadRecorder> loads = std::make_shared<LoadRecorder>();
    // Made in SetUp rather than here, because creating it needs the installed application.
    std::shared_ptr<IOSWebView> view;
};

TEST_F(IOSWebViewTest, APageRunsItsScriptsInOrderAndReachesItsBindings) {
    // The bindings are added before the load so that the page's own scripts can already reach
    // them, and before the capture so that nothing logged while adding them enters the transcript.
    testsupport::addWebViewPageBindings(*view);

    ::testing::internal::CaptureStdout();
    load(fixtureURL("webview-page.html"));
    // Removed after the load, with the loop drained before runBindings() is called, so the
    // transcript records how the page behaves once this binding is gone.
    view->removeJSObjectBinding("ext.gone");
    platform::MainLoop::getMain().runUntilIdle();
    view->evaluateJavaScript("runBindings()");
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    // The transcript covers the load and runBindings() together, so it pins the order of the lines
    // as well as their text.
    testsupport::ExpectGoldenTranscript("webview-page", transcriptOf(output));
}

TEST_F(IOSWebViewTest, AlertTextsReachTheBridgeOrBecomeAMessageBox) {
    std::vector<std::string> calls;
    // One binding serves all the cases: its methods append to calls, which is emptied before each
    // case.
    view->addJSObjectBinding("ext.test", testsupport::recordingMethods(calls), "");

    for (const auto& test : testsupport::alertCases()) {
        calls.clear();
        // Boxes opened by earlier cases are never closed here, so the count is taken anew for each
        // case and only its growth is checked. With 2 boxes open, a case with a box text must
        // leave 3 and one without must leave 2.
        const std::size_t boxes = creator->getOpenDialogs()->size();
        ::testing::internal::CaptureStdout();
        view->evaluateJavaScript("alert(" + std::string("'") + AbstractWebView::quoteForScript(test.alert) + "')");
        const std::string output = ::testing::internal::GetCapturedStdout();
        // An empty call in a case means that no native method may be reached, so the expected list
        // is then empty rather than holding one empty string.
        EXPECT_EQ(test.call.empty() ? std::vector<std::string>() : std::vector<std::string>{test.call}, calls)
            << test.alert;
        EXPECT_EQ(boxes + (test.boxText.empty() ? 0 : 1), creator->getOpenDialogs()->size()) << test.alert;
        if (!test.boxText.empty()) {
            EXPECT_NE(std::string::npos, output.find("Message box 'Alert': " + test.boxText + " [Ok]")) << output;
        }
    }
}

TEST_F(IOSWebViewTest, AnEventNameWithAQuoteInjectsNothing) {
    view->evaluateJavaScript("window.ext = {test: {__callListeners: function (name, args) {"
                             " window.heard = name + ' ' + args; }}};");
    // Unescaped, the quote in this name would close the string literal and the rest would run as a
    // statement that sets window.injected.
    const std::string name = "it's'); window.injected = true; ('";
    view->evaluateJavaScript("ext.test.__callListeners('" + AbstractWebView::quoteForScript(name) + "','" +
                             AbstractWebView::quoteForScript("[\"a\\nb\"]") + "');");
    // The second argument holds a backslash followed by the letter n, not a line break. Quoting
    // has to double that backslash, or the script literal would turn the pair into a real newline
    // and the texts would differ.
    EXPECT_EQ(name + " [\"a\\nb\"]", view->evaluateJavaScriptWithResult("window.heard"));
    EXPECT_EQ("undefined", view->evaluateJavaScriptWithResult("typeof window.injected"));
}

// A page's script can make a string no UTF-8 can hold; its result comes back whole, that half as U+FFFD.
TEST_F(IOSWebViewTest, AResultWithALoneSurrogateComesBackWholeWithAReplacementCharacter) {
    // Covers a high half between letters, a low half first and a high half last, a proper pair,
    // and a half after a NUL. The pair d83d de00 is one character and must arrive as its four
    // UTF-8 bytes, not as replacements.
    const struct {
        const char* expression;
        // A std::string, since the last case holds a NUL: its length of 6 counts a, NUL, the three
        // bytes of U+FFFD and b. The literals are split before "b" because a hex escape would
        // otherwise take that letter as another digit.
        std::string expected;
    } cases[] = {
        {"'a' + '\\ud800' + 'b'", "a\xEF\xBF\xBD" "b"},
        {"'\\udc00z\\ud83d'", "\xEF\xBF\xBDz\xEF\xBF\xBD"},
        {"'x\\ud83d\\ude00y'", "x\xF0\x9F\x98\x80y"},
        {"'a\\u0000\\ud800b'", std::string("a\0\xEF\xBF\xBD" "b", 6)},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.expected, view->evaluateJavaScriptWithResult(test.expression)) << test.expression;
    }
}

TEST_F(IOSWebViewTest, LoadsReportTheirEndAndAReplacedLoadReportsNothing) {
    // A missing file is found out only after the load has begun, so "started" comes before the
    // failure.
    load(fixtureURL("no-such-page.html"));
    EXPECT_EQ((std::vector<std::string>{"started", "failed -1100"}), loads->events);

    loads->events.clear();
    // This load is not waited for; the next one replaces it before the main loop runs. If it still
    // reported its failure, a third event or a wrong ending would show up in the list.
    view->loadURL(fixtureURL("no-such-page.html"));
    load(fixtureURL("webview-bad-input.html"));
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);

    // Frames are set in pixels and kept in points, also across loads, as is the visibility.
    view->setFrame(Rectangle(0, 0, 640, 960));
    view->show();
    load(fixtureURL("webview-bad-input.html"));
    // The frame was set before the latest load and is read from the page made by it: 640 by 960
    // pixels at scale 2 give 320 by 480 points.
    const Rectangle frame = view->getFrame();
    EXPECT_EQ(0, frame.origin.x);
    EXPECT_EQ(0, frame.origin.y);
    EXPECT_EQ(320, frame.size.width);
    EXPECT_EQ(480, frame.size.height);
    EXPECT_TRUE(view->isVisible());
    // Several loads have gone before, yet none of them leaves an entry to go back to.
    EXPECT_FALSE(view->canGoBack());
}

TEST_F(IOSWebViewTest, PagesComeOverHTTPWithBlanksEncoded) {
    const std::string record = ::testing::TempDir() + "webview-requests.txt";
    // Clears what an earlier run may have left, so that the first line read below belongs to this
    // test's first request.
    std::remove(record.c_str());
    // Set only around the server's construction, so that servers started by later tests do not
    // record into this file.
    setenv("LOOPBACK_RECORD", record.c_str(), 1);
    testsupport::LoopbackServer server;
    unsetenv("LOOPBACK_RECORD");
    ASSERT_TRUE(server.isRunning());

    // Only the request matters here, so the outcome of this load is not checked. It has to come
    // first, because the test reads just the first line of the record.
    load(server.url("/a b.html"));
    ::testing::internal::CaptureStdout();
    load(server.url("/fixtures/webview-page.html"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    // No bindings were added in this test, so the page's script reports them as absent, which also
    // shows that a script fetched over HTTP ran.
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "src script, the bindings already there: false"));

    std::ifstream requests(record);
    std::string first;
    std::getline(requests, first);
    EXPECT_EQ("GET /a%20b.html", first);
}

// A page from elsewhere runs none of the game's scripts, nor those of its saves' folder, by their own addresses; its
// own inline script runs.
TEST_F(IOSWebViewTest, APageFromElsewhereRunsNoneOfTheGamesScripts) {
    roots.usePackage();
    // The saves' folder is derived from the package in use, so usePackage() has to come before
    // this.
    const std::string saves = testsupport::dataStorageOf(roots.roots.dataHome, roots.package);
    boost::filesystem::create_directories(saves);
    testsupport::writeFileBytes(saves + "/probe.js", "console.log('the saves script ran');");
    const std::string table = ::testing::TempDir() + "webview-remote.table.json";
    // The body sits in a JSON string, so the markup uses single quotes to need no further
    // escaping. Both file addresses are absolute and name folders that the game's own pages may
    // use, which leaves the page's origin as the ground for refusing them.
    testsupport::writeFileBytes(table, "{\"GET /remote.html\": {\"body\": \"<html><body>"
                                       "<script src='file://" + roots.package + "/inside.js'></script>"
                                       "<script src='file://" + saves + "/probe.js'></script>"
                                       "<script>console.log('the remote page ran');</script></body></html>\"}}");
    setenv("LOOPBACK_TABLE", table.c_str(), 1);
    testsupport::LoopbackServer server;
    unsetenv("LOOPBACK_TABLE");
    ASSERT_TRUE(server.isRunning());

    ::testing::internal::CaptureStdout();
    load(server.url("/remote.html"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    // Refused scripts do not fail the page: it still finishes, and its inline script runs after
    // them.
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "the remote page ran")) << output;
    EXPECT_EQ(std::string::npos, output.find("the inside script ran")) << output;
    EXPECT_EQ(std::string::npos, output.find("the saves script ran")) << output;
    // One refusal for each of the two file addresses. The count shows that both scripts were
    // turned down, not merely silent.
    EXPECT_EQ(2u, testsupport::timesLogged(output, "is not one of the game's")) << output;
}

TEST_F(IOSWebViewTest, APageComesOnlyFromTheGamesStorageRootsOrOverTheWeb) {
    roots.usePackage();
    // Each entry pairs a name, used in failure messages, with the address to try.
    for (const auto& way : roots.waysOut()) {
        ::testing::internal::CaptureStdout();
        load(way.second);
        // The load has already ended here; draining the loop gives an outside page's script its
        // chance to log before the capture stops.
        platform::MainLoop::getMain().runUntilIdle();
        const std::string output = ::testing::internal::GetCapturedStdout();
        // The refusal comes before the load begins, so there is no "started", unlike the missing
        // page with its -1100.
        EXPECT_EQ((std::vector<std::string>{"failed -1102"}), loads->events) << way.first;
        EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "loadURL refused")) << way.first;
        EXPECT_FALSE(testsupport::Logged(output, "QPLX_LOG_INFO", "the outside page ran")) << way.first;
        // Nothing has been loaded in this view yet, and a refused address must not be kept as the
        // current one.
        EXPECT_EQ("", view->getURL()) << way.first;
    }
    // The ways out through the package's own folders are named as the script engine's loaders name them.
    for (const std::string way : {"/../../outside/page.html", "/..%2f..%2foutside%2fpage.html", "/linked/page.html"}) {
        ::testing::internal::CaptureStdout();
        // The three spellings climb out with plain dots, with slashes written as %2f that only
        // decoding reveals, and through a folder inside the package.
        load("file://" + roots.package + way);
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, output.find("leads out of its storage root")) << way << output;
    }

    // The game's own page still loads.
    ::testing::internal::CaptureStdout();
    // Loaded last and in the same view, to show that the refusals have not left it unable to load.
    load("file://" + roots.package + "/inside.html");
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "the inside page ran")) << output;
}

TEST_F(IOSWebViewTest, ThePageReaderReadsNoPageAndNoScriptFromOutsideTheRoots) {
    roots.usePackage();
    // A link out under other spellings, and one inside a folder that cannot be listed (which hides nothing from
    // root, and nothing from the rule, which lists no folder).
    boost::filesystem::create_directories(roots.package + "/d0");
    // The link itself lies inside the package; only its target is outside. The page below names it
    // with doubled and tripled slashes and as "%6As", which decodes to "js".
    boost::filesystem::create_symlink(roots.outside + "/script.js", roots.package + "/d0/js");
    boost::filesystem::create_directories(roots.package + "/unlisted/d");
    boost::filesystem::create_directory_symlink(roots.outside, roots.package + "/unlisted/d/lk");
    // Mode 0311 grants search but not read permission, so a path through the folder can be
    // followed while its entries cannot be listed.
    boost::filesystem::permissions(roots.package + "/unlisted", boost::filesystem::perms(0311));
    roots.write("reader.html", "<html><body><script src='inside.js'></script>"
                               "<script src='d0//js'></script><script src='d0///js'></script>"
                               "<script src='d0/%6As'></script><script src='unlisted/d/lk/script.js'></script>"
                               "<script src='file://" + roots.outside + "/script.js'></script>"
                               "<script src='linked/script.js'></script>"
                               "<script src='..%2f..%2foutside%2fscript.js'></script>"
                               "<script src='%2e%2e/%2e%2e/outside/script.js'></script>"
                               "<script src='ftp://127.0.0.1/script.js'></script>"
                               "<script>console.log('the inline script ran');</script></body></html>");
    ::testing::internal::CaptureStdout();
    load("file://" + roots.package + "/reader.html");
    std::string output = ::testing::internal::GetCapturedStdout();
    // Makes the folder readable again, which a recursive removal needs in order to list it.
    boost::filesystem::permissions(roots.package + "/unlisted", boost::filesystem::perms(0755));
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "the inside script ran")) << output;
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "the inline script ran")) << output;
    EXPECT_EQ(std::string::npos, output.find("the outside script ran")) << output;
    // The page names ten scripts by address. inside.js loads; the other nine are three spellings
    // of d0/js, the one under unlisted, the absolute file address, linked, the two encoded climbs
    // and the ftp address.
    EXPECT_EQ(9u, testsupport::timesLogged(output, "Could not load the script")) << output;

    // Asked for an outside page itself, the reader opens nothing and hands over no script to run.
    for (const auto& way : roots.waysOut()) {
        // Each variable starts with the opposite of what is expected, and scripts starts with an
        // entry, so a callback that never came or left something out cannot pass.
        bool called = false;
        bool read = true;
        int32 code = 0;
        std::vector<platform::ScriptWebPage::PageScript> scripts{{"", "not called back"}};
        // Calls the reader directly, without a view, so the refusal tested here is the reader's
        // own and not that of loadURL.
        ios::com::tessarine::core::gui::IOSWebViewPageReader::read(
            way.second, [&](bool ok, const std::vector<platform::ScriptWebPage::PageScript>& given, int32 error,
                            const std::string&) {
                called = true;
                read = ok;
                scripts = given;
                code = error;
            });
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil([&called]() { return called; }, A_MINUTE)) << way.first;
        EXPECT_FALSE(read) << way.first;
        EXPECT_EQ(-1102, code) << way.first;
        EXPECT_TRUE(scripts.empty()) << way.first;
    }
}

TEST_F(IOSWebViewTest, BadInputIsLoggedAndNothingBreaks) {
    // The three methods fail in different ways: with a standard exception, with a thrown int that
    // no handler for std::exception catches, and by setting error while still returning a value.
    const auto throwing = [](const std::string&, const SPData&, SPError&) -> SPString {
        throw std::runtime_error("a native method throws");
    };
    const auto throwingOther = [](const std::string&, const SPData&, SPError&) -> SPString { throw 7; };
    const auto failing = [](const std::string&, const SPData&, SPError& error) -> SPString {
        error = std::make_shared<Error>(1, "a native method fails", SPObject());
        return String::New("[1]");
    };
    const std::string reloaded = fixtureURL("webview-bad-input.html");
    view->addJSObjectBinding("ext.bad",
                             {boundMethod("standard", false, throwing), boundMethod("other", false, throwingOther),
                              boundMethod("failing", false, failing)},
                             "");

    ::testing::internal::CaptureStdout();
    load(reloaded);
    // The load can end before the page's timer has fired, so its flag is awaited to get the
    // timer's log lines into the transcript.
    waitFor("window.laterTimerRan === true");
    view->evaluateJavaScript("console.log('answers: ' + ext.bad.standard() + ' ' + ext.bad.other() + ' ' + "
                             "ext.bad.failing());");
    // An evaluation that throws and one that yields undefined both answer with an empty string, so
    // callers cannot tell them apart; null comes back as the text "null".
    EXPECT_EQ("", view->evaluateJavaScriptWithResult("(function () { throw new Error('an evaluation throws'); })()"));
    EXPECT_EQ("", view->evaluateJavaScriptWithResult("undefined"));
    EXPECT_EQ("null", view->evaluateJavaScriptWithResult("null"));
    EXPECT_EQ("3", view->evaluateJavaScriptWithResult("1 + 2"));

    // A method that loads another page, and one that ends the view, each from inside the page's alert.
    view->addJSObjectBinding("ext.nav",
                             {boundMethod("reload", false,
                                          [this, reloaded](const std::string&, const SPData&, SPError&) {
                                              // Runs while the page's script is still waiting for
                                              // the method's answer, so the page being replaced is
                                              // the one that called. The log line that follows
                                              // shows whether the old script got its answer.
                                              view->loadURL(reloaded);
                                              return String::New("[1]");
                                          }),
                              boundMethod("end", false,
                                          [this](const std::string&, const SPData&, SPError&) {
                                              // Ends the view from within a call by its own page;
                                              // the script's remaining statements still run
                                              // afterwards. TearDown ends it again, which a view
                                              // has to accept.
                                              view->end();
                                              return String::New("[2]");
                                          })},
                             "");
    // The reload goes through loadURL and not load(), so the events have to be cleared by hand, or
    // ended() would already hold from the first load.
    loads->events.clear();
    view->evaluateJavaScript("console.log('reload answers ' + ext.nav.reload());");
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, A_MINUTE));
    view->evaluateJavaScript("console.log('end answers ' + ext.nav.end()); console.log('the ended page goes on');");
    platform::MainLoop::getMain().runUntilIdle();
    const std::string output = ::testing::internal::GetCapturedStdout();
    testsupport::ExpectGoldenTranscript("webview-bad-input", transcriptOf(output));
}

TEST_F(IOSWebViewTest, APageRunsBesideTheGameAndLeavesItsContextAlone) {
    testsupport::ScriptTestHost game;
    // The game gets a variable of its own and an alert that leaves a mark, so that any call by the
    // page through the game's alert would be noticed.
    game.evaluate("var kept = {n: 1}; var alert = function () { window.gameAlerted = true; };");
    int calls = 0;
    view->addJSObjectBinding("ext.test",
                             {boundMethod("sync", false,
                                          [&calls](const std::string&, const SPData&, SPError&) {
                                              ++calls;
                                              return String::New("[7]");
                                          })},
                             "");
    load(fixtureURL("webview-bad-input.html"));
    // The method's text "[7]" reaches the script as an array, whose first element is 7; had it
    // stayed a string, index 0 would give "[".
    EXPECT_EQ("7", view->evaluateJavaScriptWithResult("ext.test.sync()[0]"));
    EXPECT_EQ(1, calls);

    EXPECT_EQ(game.context(), com::tessarine::service::js::WebKitContext::getInstance()->getGlobalContext());
    // In order: the game's variable survives, the page's binding and its helper are not visible in
    // the game, and the game's alert was not called.
    EXPECT_EQ(
        "1 undefined undefined undefined",
        game.text(game.evaluate("kept.n + ' ' + (typeof ext === 'undefined' ? 'undefined' : typeof ext.test) + ' ' + "
                                "typeof window.pevrixjsCheckArgs + ' ' + "
                                "window.gameAlerted")));
}

TEST_F(IOSWebViewTest, AnEndedViewAnswersEmptyAndNeverCallsBack) {
    int callbacks = 0;
    std::string asyncResult = "none";
    // The callback must not run inside this call: the count is 0 on return and 1 once the loop has
    // been drained. An error would add " with error" to the result, so "42" also shows there was
    // none.
    view->evaluateJavaScriptAsync("6 * 7", [&callbacks, &asyncResult](std::string& result, const SPError& error) {
        ++callbacks;
        asyncResult = result + (error ? " with error" : "");
    });
    EXPECT_EQ(0, callbacks);
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(1, callbacks);
    EXPECT_EQ("42", asyncResult);

    view->showLoadingAnimation();
    EXPECT_TRUE(view->isShowingLoadingAnimation());
    view->end();
    EXPECT_FALSE(view->isShowingLoadingAnimation());
    // Ending twice must do no harm. Each call after it must be harmless too, and the checks below
    // show that none of them revives the view.
    view->end();
    // This callback is dropped rather than called with an error, so the count must still be 1
    // after the loop is drained.
    view->evaluateJavaScriptAsync("1", [&callbacks](std::string&, const SPError&) { ++callbacks; });
    view->evaluateJavaScript("1");
    EXPECT_EQ("", view->evaluateJavaScriptWithResult("1"));
    view->show();
    view->hide();
    view->fitToParent();
    view->setFrame(Rectangle(1, 2, 3, 4));
    view->showLoadingAnimation();
    view->hideLoadingAnimation();
    view->setOption(3);
    view->goBack();
    view->addJSObjectBinding("ext.late", {}, "");
    view->removeJSObjectBinding("ext.late");
    view->processMessage("pevrixjs://100[]");
    view->handleAlert("after the end");
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(1, callbacks);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isShowingLoadingAnimation());
    EXPECT_EQ("", view->getURL());
    // The frame set after the end was 3 wide, so a width of 0 shows that it was ignored.
    EXPECT_EQ(0, view->getFrame().size.width);
}

// A view makes its page only when the page is needed: a view that is bound, framed and hidden, but never loaded,
// shown or asked to evaluate, starts no page (behind it, on a display, the web engine's processes); the page made
// later has every binding kept meanwhile.
TEST_F(IOSWebViewTest, AViewMakesItsPageOnlyWhenThePageIsNeeded) {
    int made = 0;
    // Built directly instead of through the creator, so that the test can pass its own page
    // factory and count how often it is called.
    const auto lazy = std::make_shared<IOSWebView>([&made](platform::WebPage::Delegate& delegate) {
        ++made;
        return std::make_shared<platform::ScriptWebPage>(platform::MainLoop::getMain(), delegate,
                                                         &::ios::com::tessarine::core::gui::IOSWebViewPageReader::read);
    });
    lazy->init();
    std::vector<std::string> calls;
    // The last argument is script that belongs to the binding. It has to be kept as well and run
    // in the page once there is one, which the "true" in the answer below shows.
    lazy->addJSObjectBinding("ext.test", testsupport::recordingMethods(calls), "window.boundRan = true;");
    lazy->setFrame(Rectangle(0, 0, 20, 10));
    lazy->hide();
    EXPECT_FALSE(lazy->isVisible());
    EXPECT_EQ("", lazy->getURL());
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(0, made);

    // The first call that needs a page: the factory runs once and the kept binding is installed
    // before the expression is evaluated.
    EXPECT_EQ("function true", lazy->evaluateJavaScriptWithResult("typeof ext.test.m0 + ' ' + window.boundRan"));
    EXPECT_EQ(1, made);
    lazy->show();
    EXPECT_TRUE(lazy->isVisible());
    // The width of 20 was set before any page existed, so it was kept and applied to the page: 20
    // / 2 = 10.
    EXPECT_EQ(10, lazy->getFrame().size.width) << "at the screen's scale, 2";
    EXPECT_EQ(1, made);

    // A load makes a fresh page, as ever; a view that is ended makes none.
    lazy->loadURL("data:text/html,<p>");
    EXPECT_EQ(2, made);
    lazy->end();
    lazy->show();
    EXPECT_EQ("", lazy->evaluateJavaScriptWithResult("1"));
    EXPECT_EQ(2, made);
    // Lets work queued by the data: load run out while lazy and the counter, which the factory
    // holds by reference, still exist.
    platform::MainLoop::getMain().runUntilIdle();
}

} // namespace
