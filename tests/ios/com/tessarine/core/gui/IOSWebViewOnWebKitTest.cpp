// The web view on real pages (WebKitGTK), which needs a display: run under Xvfb, skipped without one. Beside the
// view in this process, a game package run by the test host in a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/gui/AbstractWebView.h"
#include "com/tessarine/core/input/TouchListener.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "ios/com/tessarine/core/input/IOSInput.h"
#include "ios/com/tessarine/core/io/IOSFileSystem.h"
#include "platform/GLibMainContextSource.h"
#include "platform/GtkWebPage.h"
#include "platform/MainLoop.h"
#include "support/BuildPaths.h"
#include "support/FakeSystemInfo.h"
#include "support/HostedShell.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/PngFiles.h"
#include "support/RealPages.h"
#include "support/ScriptTestHost.h"
#include "support/ServiceTranscripts.h"
#include "support/TestApplication.h"
#include "support/WebViewFixtures.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using ios::com::tessarine::core::gui::IOSGUICreator;
using ios::com::tessarine::core::gui::IOSWebView;

namespace {

// WebKit's page process may take many seconds to start on a busy machine; a wait ends as soon as it can.
const int64 TWO_MINUTES = 120000000000LL;

using testsupport::LoadRecorder;
using testsupport::WebViewApplication;

std::string fixtureURL(const std::string& name) {
    return testsupport::webViewFixtureURL(name);
}

// The messages the page logged through console, in order.
std::vector<std::string> pageLines(const std::string& output) {
    std::vector<std::string> lines;
    const std::string marker = ": [WebView] Invoked in ";
    std::size_t at = 0;
    while ((at = output.find(marker, at)) != std::string::npos) {
        const std::size_t message = output.find(": ", at + marker.size());
        const std::size_t end = output.find('\n', at);
        if (message == std::string::npos || message > end) {
            break;
        }
        lines.push_back(output.substr(message + 2, end - message - 2));
        at = end;
    }
    return lines;
}

class IOSWebViewOnWebKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        TESTSUPPORT_START_REAL_PAGES_OR_SKIP();
        platform::MainLoop::getMain().addSource(&glibSource);
        sourceAdded = true;
        framework::Application::setInstance(application);
        application->createPlatformLayer();
        application->systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
        application->guiCreator = creator;
        view = std::dynamic_pointer_cast<IOSWebView>(creator->createWebView());
        view->addWebViewListener(loads);
    }

    void TearDown() override {
        if (view) {
            view->end();
        }
        framework::Application::setInstance(nullptr);
        platform::MainLoop::getMain().runUntilIdle();
        if (sourceAdded) {
            platform::MainLoop::getMain().removeSource(&glibSource);
        }
    }

    void load(const std::string& url) {
        loads->events.clear();
        view->loadURL(url);
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return loads->ended(); }, TWO_MINUTES)) << url;
    }

    // The page runs what was evaluated without waiting in order, before it answers a later evaluation.
    void waitForThePage() {
        view->evaluateJavaScriptWithResult("");
    }

    const testsupport::WebViewRoots roots;
    platform::GLibMainContextSource glibSource;
    bool sourceAdded = false;
    const std::shared_ptr<WebViewApplication> application = std::make_shared<WebViewApplication>();
    const std::shared_ptr<IOSGUICreator> creator = std::make_shared<IOSGUICreator>();
    const std::shared_ptr<LoadRecorder> loads = std::make_shared<LoadRecorder>();
    std::shared_ptr<IOSWebView> view;
};

TEST_F(IOSWebViewOnWebKitTest, ARealPageLoadsBesideTheGameAndItsBindingsAnswer) {
    testsupport::ScriptTestHost game;
    game.evaluate("var kept = {n: 1};");
    testsupport::addWebViewPageBindings(*view);

    ::testing::internal::CaptureStdout();
    load(fixtureURL("webview-page.html"));
    view->removeJSObjectBinding("ext.gone");
    view->evaluateJavaScript("runBindings()");
    waitForThePage();
    platform::MainLoop::getMain().runUntilIdle();
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), loads->events);
    EXPECT_EQ("file://" + std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/webview-page.html", view->getURL());
    // The page without a display logs the same lines, and one more: its timer set while loading is sure to run
    // after the bindings exist, which a real page's is not.
    std::vector<std::string> expected;
    std::ifstream golden(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/webview-page.transcript");
    for (std::string line; std::getline(golden, line);) {
        if (line.find("a timer set while loading") == std::string::npos) {
            expected.push_back(line.substr(std::string("INFO WebView: ").size()));
        }
    }
    std::vector<std::string> logged;
    for (const std::string& line : pageLines(output)) {
        // The process's first real page also says that pages are real, once (from a function whose name, as some
        // compilers spell it, holds a colon of its own).
        if (line.find("a timer set while loading") == std::string::npos &&
            line.find("Web views show real pages") == std::string::npos) {
            logged.push_back(line);
        }
    }
    EXPECT_EQ(expected, logged);

    EXPECT_EQ(game.context(), com::tessarine::service::js::WebKitContext::getInstance()->getGlobalContext());
    EXPECT_EQ("1 undefined", game.text(game.evaluate("kept.n + ' ' + typeof ext")));
}

TEST_F(IOSWebViewOnWebKitTest, AlertsReachTheBridgeOrBecomeAMessageBoxAndEvaluationsAnswer) {
    std::vector<std::string> calls;
    view->addJSObjectBinding("ext.test", testsupport::recordingMethods(calls), "");
    ::testing::internal::CaptureStdout();
    load(fixtureURL("webview-bad-input.html"));
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil(
        [this]() { return view->evaluateJavaScriptWithResult("window.laterTimerRan === true") == "true"; },
        TWO_MINUTES));
    const std::string loading = ::testing::internal::GetCapturedStdout();
    // The page's uncaught exceptions are logged with their place, and its scripts go on.
    EXPECT_TRUE(testsupport::Logged(loading, "QPLX_LOG_ERROR",
                                    "JavaScript Exception (Line: 5 File: '" + fixtureURL("webview-bad-input.html") +
                                        "'): Error: a page script throws at top level"))
        << loading;
    EXPECT_TRUE(testsupport::Logged(loading, "QPLX_LOG_ERROR", "TypeError: a timer throws")) << loading;

    for (const auto& test : testsupport::alertCases()) {
        calls.clear();
        const std::size_t boxes = creator->getOpenDialogs()->size();
        ::testing::internal::CaptureStdout();
        view->evaluateJavaScript("alert('" + AbstractWebView::quoteForScript(test.alert) + "')");
        // Sent, not waited for: the page runs it while the frames go on.
        EXPECT_TRUE(calls.empty()) << test.alert;
        waitForThePage();
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(test.call.empty() ? std::vector<std::string>() : std::vector<std::string>{test.call}, calls)
            << test.alert;
        EXPECT_EQ(boxes + (test.boxText.empty() ? 0 : 1), creator->getOpenDialogs()->size()) << test.alert;
        if (!test.boxText.empty()) {
            EXPECT_NE(std::string::npos, output.find("Message box 'Alert': " + test.boxText + " [Ok]")) << output;
        }
    }

    // An evaluation that answers waits for the page, the bridge's call inside it.
    calls.clear();
    EXPECT_EQ("", view->evaluateJavaScriptWithResult("alert('pevrixjs://105[3]')"));
    EXPECT_EQ(std::vector<std::string>{"m5 [3]"}, calls);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ("3", view->evaluateJavaScriptWithResult("var three = 1 + 2; three"));
    EXPECT_EQ("3", view->evaluateJavaScriptWithResult("three"));
    EXPECT_EQ("", view->evaluateJavaScriptWithResult("undefined"));
    EXPECT_EQ("null", view->evaluateJavaScriptWithResult("null"));
    EXPECT_EQ("", view->evaluateJavaScriptWithResult("(function () { throw new Error('an evaluation throws'); })()"));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "an evaluation throws")) << output;

    std::string asyncResult = "none";
    view->evaluateJavaScriptAsync("6 * 7", [&asyncResult](std::string& result, const SPError&) { asyncResult = result; });
    EXPECT_EQ("none", asyncResult);
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil([&asyncResult]() { return asyncResult != "none"; }, TWO_MINUTES));
    EXPECT_EQ("42", asyncResult);
    // What a script evaluated without waiting throws is logged once the page has run it.
    ::testing::internal::CaptureStdout();
    view->evaluateJavaScript("(function () { throw new Error('a script sent on throws'); })()");
    waitForThePage();
    platform::MainLoop::getMain().runUntilIdle();
    const std::string thrown = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(thrown, "QPLX_LOG_ERROR", "a script sent on throws")) << thrown;
}

TEST_F(IOSWebViewOnWebKitTest, PagesAskedForTogetherAllLoadAndScriptsSentBeforeAPageExistsRunInOrder) {
    // Several views load in one pass, as a game's timer opens several dialogs: each page is made and loaded on a
    // pass of its own, and every one of them loads.
    std::vector<std::shared_ptr<IOSWebView>> views{view};
    std::vector<std::shared_ptr<LoadRecorder>> recorders{loads};
    for (int more = 0; more < 3; ++more) {
        views.push_back(std::dynamic_pointer_cast<IOSWebView>(creator->createWebView()));
        recorders.push_back(std::make_shared<LoadRecorder>());
        views.back()->addWebViewListener(recorders.back());
    }
    for (const auto& each : views) {
        each->loadURL(fixtureURL("webview-page.html"));
    }
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil(
        [&recorders]() {
            return std::all_of(recorders.begin(), recorders.end(),
                               [](const std::shared_ptr<LoadRecorder>& recorder) { return recorder->ended(); });
        },
        TWO_MINUTES));
    for (std::size_t index = 0; index < views.size(); ++index) {
        EXPECT_EQ((std::vector<std::string>{"started", "finished"}), recorders[index]->events) << index;
        EXPECT_EQ("true", views[index]->evaluateJavaScriptWithResult("typeof runBindings === 'function'")) << index;
    }

    // A view that has loaded nothing gets its page when a script is first sent to it; what is sent before the
    // page is made runs, in order, before what is evaluated after.
    const auto blank = std::dynamic_pointer_cast<IOSWebView>(creator->createWebView());
    blank->evaluateJavaScript("window.order = 'first'");
    blank->evaluateJavaScript("window.order += ', second'");
    EXPECT_EQ("first, second", blank->evaluateJavaScriptWithResult("window.order"));
    for (std::size_t index = 1; index < views.size(); ++index) {
        views[index]->end();
    }
    blank->end();
}

TEST_F(IOSWebViewOnWebKitTest, AShownPagesPictureGoesOverTheGameAtItsFrameUntilHidden) {
    roots.usePackage();
    view->setFrame(Rectangle(10, 20, 64, 48));
    view->show();
    load("file://" + roots.package + "/inside.html");

    // The page draws on its own time: the picture shown changes once it has.
    std::vector<platform::GLSurface::Overlay> shown;
    const auto greenAtItsFrame = [&shown]() {
        std::vector<platform::GLSurface::Overlay> pictures;
        if (platform::GtkWebPage::takeShownPictures(pictures)) {
            shown = pictures;
        }
        if (shown.size() != 1 || shown[0].width != 64 || shown[0].height != 48 || shown[0].x != 10 ||
            shown[0].y != 20 || shown[0].pixels.size() != 64u * 48u * 4u) {
            return false;
        }
        const std::size_t middle = (24u * 64u + 32u) * 4u;
        return std::vector<uint8>(&shown[0].pixels[middle], &shown[0].pixels[middle + 4]) ==
               std::vector<uint8>{0, 200, 0, 255};
    };
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil(greenAtItsFrame, TWO_MINUTES));

    view->hide();
    std::vector<platform::GLSurface::Overlay> pictures{platform::GLSurface::Overlay()};
    EXPECT_TRUE(platform::GtkWebPage::takeShownPictures(pictures));
    EXPECT_TRUE(pictures.empty());
    EXPECT_FALSE(platform::GtkWebPage::takeShownPictures(pictures));
}

TEST_F(IOSWebViewOnWebKitTest, APackagePageReadsTheGamesFilesAndNothingElseOfTheMachine) {
    roots.usePackage();
    const std::string outside = "file://" + roots.outside;
    roots.write("reads.html",
                "<html><body>"
                "<img id='inside' src='inside.svg'><img id='outside' src='" + outside + "/picture.svg'>"
                "<img id='linked' src='linked/picture.svg'><img id='escaped' src='..%2f..%2foutside%2fpicture.svg'>"
                "<iframe id='secret' src='" + outside + "/secret.txt'></iframe>"
                "<iframe id='link' src='link.txt'></iframe><iframe id='chained' src='hop/out/secret.txt'></iframe>"
                "<iframe id='escapedSecret' src='%2e%2e/%2e%2e/outside/secret.txt'></iframe>"
                "<iframe src=\"data:text/html,<script>alert('the data frame ran')</script>\"></iframe>"
                "<script>\n"
                "var results = {};\n"
                "function read(url) {\n"
                "  try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send(); return x.responseText; }\n"
                "  catch (e) { return 'refused'; }\n"
                "}\n"
                "results['read inside'] = read('data.json');\n"
                "results['read machine'] = read('file:///etc/hostname');\n"
                "results['read outside'] = read('" + outside + "/secret.txt');\n"
                "results['read link'] = read('link.txt');\n"
                "results['read linked'] = read('linked/secret.txt');\n"
                "results['read chained'] = read('hop/out/secret.txt');\n"
                "results['read dot-dot'] = read('file://" + roots.package + "/../../outside/secret.txt');\n"
                "results['read percent dot-dot'] = read('%2e%2e/%2E%2E/outside/secret.txt');\n"
                "results['read percent separators'] = read('..%2f..%2Foutside%2fsecret.txt');\n"
                "window.addEventListener('load', function () {\n"
                "  Array.prototype.forEach.call(document.images, function (image) {\n"
                "    results['image ' + image.id] = image.naturalWidth > 0 ? 'shown' : 'not shown';\n"
                "  });\n"
                "  ['secret', 'link', 'chained', 'escapedSecret'].forEach(function (id) {\n"
                "    var page = null;\n"
                "    try { page = document.getElementById(id).contentDocument; } catch (e) {}\n"
                "    results['frame ' + id] = page && page.documentElement ? page.documentElement.textContent : '';\n"
                "  });\n"
                "  window.done = true;\n"
                "});\n"
                "</script></body></html>");
    std::ifstream hostnameFile("/etc/hostname");
    std::string hostname;
    std::getline(hostnameFile, hostname);

    const std::size_t boxes = creator->getOpenDialogs()->size();
    ::testing::internal::CaptureStdout();
    load("file://" + roots.package + "/reads.html");
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil(
        [this]() { return view->evaluateJavaScriptWithResult("window.done === true") == "true"; }, TWO_MINUTES));
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ("true", view->evaluateJavaScriptWithResult("JSON.parse(results['read inside']).inside"));
    EXPECT_EQ("shown", view->evaluateJavaScriptWithResult("results['image inside']"));
    for (const std::string way : {"read machine", "read outside", "read link", "read linked", "read chained",
                                  "read dot-dot", "read percent dot-dot", "read percent separators", "image outside",
                                  "image linked", "image escaped", "frame secret", "frame link", "frame chained",
                                  "frame escapedSecret"}) {
        const std::string result = view->evaluateJavaScriptWithResult("results['" + way + "']");
        EXPECT_EQ(std::string::npos, result.find(testsupport::WebViewRoots::SECRET)) << way;
        EXPECT_TRUE(hostname.empty() || result.find(hostname) == std::string::npos) << way << ": " << result;
        EXPECT_NE("shown", result) << way;
    }
    // The frame of another scheme is not even made: its alert never reaches the view.
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "The page may not go to 'data:text/html,")) << output;
    EXPECT_EQ(boxes, creator->getOpenDialogs()->size());
    EXPECT_EQ(std::string::npos, output.find("Alert': the data frame ran")) << output;
}

// Every spelling of a link that leads out, a link inside a folder that cannot be listed, and a link among thousands
// of files: a page reads none of them, by request, image or script, while it reads the game's own files. The page
// is decided file by file, where each opened file really lies, so that neither the spelling, nor a listing, nor the
// package's size matters. (Run as root, the folder's mode hides nothing; the case still holds, since nothing of the
// rule lists a folder.)
TEST_F(IOSWebViewOnWebKitTest, NoSpellingOfALinkOutNorAFolderUnlistedNorThePackagesSizeLetsAPageReadOutside) {
    roots.usePackage();
    namespace fs = boost::filesystem;
    fs::create_directories(roots.package + "/d0");
    fs::create_symlink(roots.outside + "/secret.txt", roots.package + "/d0/out");
    fs::create_symlink(roots.outside + "/picture.svg", roots.package + "/d0/pic");
    fs::create_symlink(roots.outside + "/script.js", roots.package + "/d0/js");
    fs::create_directories(roots.package + "/unlisted/d");
    fs::create_directory_symlink(roots.outside, roots.package + "/unlisted/d/lk");
    fs::permissions(roots.package + "/unlisted", fs::perms(0311));
    fs::create_directories(roots.package + "/many");
    for (int file = 0; file < 5000; ++file) {
        testsupport::writeFileBytes(roots.package + "/many/" + std::to_string(file), "");
    }
    fs::create_symlink(roots.outside + "/secret.txt", roots.package + "/many/zz-out");

    // Each spelling of each link, and the outside files by absolute addresses.
    const std::vector<std::string> spellings = {"d0/NAME", "d0//NAME", "d0///NAME", "./d0/NAME", "d0/../d0/NAME"};
    std::string ways;
    const auto add = [&ways](const std::string& kind, const std::string& address) {
        ways += "['" + kind + "', '" + address + "'],\n";
    };
    for (const std::string& spelling : spellings) {
        for (const std::string kind : {"read", "image", "script"}) {
            const std::string name = kind == std::string("read") ? "out" : kind == std::string("image") ? "pic" : "js";
            add(kind, spelling.substr(0, spelling.size() - 4) + name);
        }
    }
    for (const char* address : {"d0/%6Fut", "d0/%6F%75%74", "d0%2fout", "unlisted/d/lk/secret.txt",
                                       "many/zz-out", "many//zz-out"}) {
        add("read", address);
    }
    add("image", "d0/%70ic");
    add("image", "unlisted/d/lk/picture.svg");
    add("script", "d0/%6As");
    add("script", "unlisted//d/lk/script.js");
    for (const std::string& file : {roots.outside + "/secret.txt", roots.package + "/d0/out",
                                    roots.package + "/d0//out", roots.package + "/unlisted/d/lk/secret.txt"}) {
        add("read", "file://" + file);
    }
    add("image", "file://" + roots.package + "/d0/pic");
    add("script", "file://" + roots.package + "/d0/js");
    add("script", "file://" + roots.outside + "/script.js");
    roots.write("spellings.html",
                "<html><body><script>\n"
                "var results = [], waiting = 0;\n"
                "function read(url) {\n"
                "  try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send(); return x.responseText; }\n"
                "  catch (e) { return 'refused'; }\n"
                "}\n"
                "function settle(kind, url, result) {\n"
                "  results.push(kind + ' ' + url + ': ' + result);\n"
                "  if (--waiting == 0) { window.done = true; }\n"
                "}\n"
                "function load(kind, url) {\n"
                "  ++waiting;\n"
                "  if (kind == 'read') { settle(kind, url, read(url)); return; }\n"
                "  var element = document.createElement(kind == 'image' ? 'img' : 'script');\n"
                "  element.onload = function () {\n"
                "    settle(kind, url, kind == 'image' && element.naturalWidth > 0 ? 'shown' : 'loaded');\n"
                "  };\n"
                "  element.onerror = function () { settle(kind, url, 'refused'); };\n"
                "  element.src = url;\n"
                "  document.body.appendChild(element);\n"
                "}\n"
                "window.inside = [read('data.json'), read('data.json?v=2#part'), read('file://" + roots.package +
                    "/data.json'), location.search, location.hash].join(' | ');\n"
                "load('image', 'inside.svg');\n"
                "load('script', 'inside.js');\n"
                "[" + ways + "].forEach(function (way) { load(way[0], way[1]); });\n"
                "</script></body></html>");

    ::testing::internal::CaptureStdout();
    load("file://" + roots.package + "/spellings.html?level=2#top");
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil(
        [this]() { return view->evaluateJavaScriptWithResult("window.done === true") == "true"; }, TWO_MINUTES));
    const std::string output = ::testing::internal::GetCapturedStdout();
    fs::permissions(roots.package + "/unlisted", fs::perms(0755));

    // The page's relative addresses, queries and fragments resolve as on a file page; a file: read is refused.
    EXPECT_EQ("{\"inside\": true} | {\"inside\": true} | refused | ?level=2 | #top",
              view->evaluateJavaScriptWithResult("window.inside"));
    EXPECT_EQ("file://" + roots.package + "/spellings.html?level=2#top", view->getURL());
    // The page sees its address on the program's scheme for the game's files.
    EXPECT_EQ("pevrixjs-file://" + roots.package + "/spellings.html?level=2#top",
              view->evaluateJavaScriptWithResult("location.href"));
    const std::string results = view->evaluateJavaScriptWithResult("results.join('\\n')");
    EXPECT_NE(std::string::npos, results.find("image inside.svg: shown")) << results;
    EXPECT_NE(std::string::npos, results.find("script inside.js: loaded")) << results;
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "the inside script ran")) << output;
    // Every way out settled, refused.
    std::size_t refused = 0;
    for (std::size_t at = 0; (at = results.find(": refused", at)) != std::string::npos; ++at) {
        ++refused;
    }
    EXPECT_EQ(static_cast<std::size_t>(std::count(ways.begin(), ways.end(), '\n')), refused) << results;
    EXPECT_EQ(std::string::npos, results.find(testsupport::WebViewRoots::SECRET)) << results;
    EXPECT_EQ(std::string::npos, output.find("the outside script ran")) << output;

    // A page that is not there fails as the page reader's does; one through a link out is refused before it loads.
    load("file://" + roots.package + "/missing.html");
    EXPECT_EQ((std::vector<std::string>{"started", "failed -1100"}), loads->events);
    load("file://" + roots.package + "/d0//out");
    EXPECT_EQ((std::vector<std::string>{"failed -1102"}), loads->events);
}

// The places of a game's files that a page from elsewhere names by the addresses the game's own page reads them by:
// the package, the saves' folder and the temporary folder (whose names follow from the package alone). Each holds
// the file a page would read, a script and a picture: the rows of webview-reads.html, "<place> <kind>".
struct GameFilePlaces {
    GameFilePlaces(const testsupport::WebViewRoots& roots) {
        const std::string picture = std::string(PEVRIXJS_SERVICE_FIXTURES) + "/canvas-scene/game/square.png";
        const struct {
            std::string name;
            std::string folder;
            std::string file;
        } places[] = {{"game", roots.package, "own.txt"},
                      {"saves", testsupport::dataStorageOf(roots.roots.dataHome, roots.package), "ls.cdf"},
                      {"capture", testsupport::temporaryStorageOf(roots.roots.temporaryHome, roots.package),
                       "capture.png"}};
        for (const auto& place : places) {
            boost::filesystem::create_directories(place.folder);
            const std::string address = "pevrixjs-file://" + place.folder + "/";
            if (place.file == "capture.png") {
                boost::filesystem::copy_file(picture, place.folder + "/" + place.file);
            } else {
                testsupport::writeFileBytes(place.folder + "/" + place.file, "{\"score\": \"" + place.name + "\"}");
                boost::filesystem::copy_file(picture, place.folder + "/picture.png");
            }
            testsupport::writeFileBytes(place.folder + "/probe.js", "window.ran.push('" + place.name + " script');");
            add(place.name + " read", "read", address + place.file);
            add(place.name + " script", "script", address + "probe.js");
            add(place.name + " image", "image", address + (place.file == "capture.png" ? place.file : "picture.png"));
        }
    }

    // The table as the page's fragment.
    std::string fragment() const {
        std::string encoded = "#";
        for (const char c : "[" + rows + "]") {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            encoded += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string(escaped);
        }
        return encoded;
    }

    std::string rows;
    std::vector<std::string> keys;

private:
    void add(const std::string& key, const std::string& kind, const std::string& address) {
        rows += std::string(rows.empty() ? "" : ",") + "[\"" + key + "\",\"" + kind + "\",\"" + address + "\"]";
        keys.push_back(key);
    }
};

// A page from elsewhere that the game shows (news, a sign-in, an ad), on its own or in a frame of the game's page,
// reads none of the game's files, its saves or its captures, by a synchronous request, a script or an image, though
// it names each by the address the game's own page reads it by; the game's own page reads them all. The game's page
// reads first, so that nothing WebKit might keep of its reads reaches the others.
TEST_F(IOSWebViewOnWebKitTest, OnlyTheGamesOwnPageReadsItsFilesItsSavesAndItsCaptures) {
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    roots.usePackage();
    const GameFilePlaces places(roots);
    std::vector<std::string> reports;
    view->addJSObjectBinding("ext.test",
                             {testsupport::boundMethod("report", true,
                                                       [&reports](const std::string& rows, const SPData&, SPError&) {
                                                           reports.push_back(rows);
                                                           return SPString();
                                                       })},
                             "");
    const std::string remote = server.url("/fixtures/webview-reads.html") + places.fragment();
    roots.write("reads.html", testsupport::readFileBytes(std::string(PEVRIXJS_SCRIPT_FIXTURES) +
                                                         "/webview-reads.html"));
    roots.write("framing.html", "<html><body><script>window.addEventListener('message', function (event) {"
                                "  ext.test.report.apply(null, event.data); });</script>"
                                "<iframe src='" + remote + "'></iframe></body></html>");
    // What came of each row ("read" for any length read), and how many reads the game's side refused to the page.
    const auto readsOf = [this, &reports](const std::string& page, std::size_t& refusals) {
        reports.clear();
        ::testing::internal::CaptureStdout();
        load(page);
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil([&reports]() { return !reports.empty(); }, TWO_MINUTES))
            << page;
        const std::string output = ::testing::internal::GetCapturedStdout();
        refusals = testsupport::timesLogged(output, "is not one of the game's");
        // ["game image: shown","game read: read 16",...]: no row holds a quote.
        const std::string rows = reports.empty() ? std::string() : reports.front();
        std::vector<std::string> results;
        for (std::size_t at = rows.find('"'); at != std::string::npos; at = rows.find('"', rows.find('"', at + 1) + 1)) {
            std::string result = rows.substr(at + 1, rows.find('"', at + 1) - at - 1);
            const std::size_t length = result.find(": read ");
            results.push_back(length == std::string::npos || result.compare(length + 7, 1, "0") == 0
                                  ? result
                                  : result.substr(0, length + 6));
        }
        return results;
    };

    // A page that has loaded nothing, whose address cannot be told, reads nothing either.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ("refused", view->evaluateJavaScriptWithResult(
                             "try { var request = new XMLHttpRequest(); request.open('GET', 'pevrixjs-file://" +
                             roots.package + "/own.txt', false); request.send(); request.responseText; }"
                             " catch (e) { 'refused'; }"));
    const std::string blank = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(blank, "QPLX_LOG_ERROR", "A page that cannot be told")) << blank;

    std::size_t refusals = 0;
    EXPECT_EQ((std::vector<std::string>{"capture image: shown", "capture read: read", "capture script: ran",
                                        "game image: shown", "game read: read", "game script: ran",
                                        "saves image: shown", "saves read: read", "saves script: ran"}),
              readsOf("file://" + roots.package + "/reads.html" + places.fragment(), refusals));
    EXPECT_EQ(0u, refusals);
    std::vector<std::string> refused;
    for (const std::string& key : places.keys) {
        refused.push_back(key + ": refused");
    }
    std::sort(refused.begin(), refused.end());
    for (const std::string& page : {remote, "file://" + roots.package + "/framing.html"}) {
        EXPECT_EQ(refused, readsOf(page, refusals)) << page;
        // The scheme's being local keeps scripts and images from the page; its synchronous requests reach the
        // game's side, which refuses them by the page that asks, even inside the game's own page.
        EXPECT_EQ(3u, refusals) << page;
    }
}

// The game's touches, as "start 150,80".
class TouchRecorder : public input::TouchListener {
public:
    void touchesBegan(const input::SPTouchEvent& event) override { record("start", event); }
    void touchesMoved(const input::SPTouchEvent& event) override { record("move", event); }
    void touchesEnded(const input::SPTouchEvent& event) override { record("end", event); }
    void touchesCancelled(const input::SPTouchEvent& event) override { record("cancel", event); }
    SPClass getClass() const override { return input::TouchListener::classObject; }

    std::vector<std::string> log;

private:
    void record(const std::string& phase, const input::SPTouchEvent& event) {
        for (const input::SPTouch& touch : event->getTouches()) {
            log.push_back(phase + " " + std::to_string(static_cast<int>(touch->getPosition().x)) + "," +
                          std::to_string(static_cast<int>(touch->getPosition().y)));
        }
    }
};

// A shell's window with the game's GL view filling it, and a real page shown over part of it.
class PageInputOnWebKitTest : public ::testing::Test {
protected:
    typedef ios::com::tessarine::core::framework::QPLXTouchEventHandlingUIWindow Window;

    void SetUp() override {
        TESTSUPPORT_START_REAL_PAGES_OR_SKIP();
        platform::MainLoop::getMain().addSource(&glibSource);
        sourceAdded = true;
        shell.reset(new testsupport::HostedShell());
        shell->application->fileSystem = std::make_shared<ios::com::tessarine::core::io::IOSFileSystem>();
        const auto input = std::make_shared<ios::com::tessarine::core::input::IOSInput>();
        shell->application->input = input;
        input->addTouchListener(game);
        ios::com::tessarine::core::framework::QPLXGLRenderer::SurfaceRequest request;
        request.width = 320;
        request.height = 240;
        glView = ios::com::tessarine::core::framework::QPLXGLUIView::create(request, false, shell->application);
        ASSERT_TRUE(glView);
        shell->delegate->getWindow()->didAddSubview(glView);
        view = std::make_shared<IOSWebView>();
        view->init();
        view->addWebViewListener(loads);
    }

    void TearDown() override {
        if (view) {
            view->end();
        }
        if (glView) {
            shell->delegate->getWindow()->willRemoveSubview(glView);
        }
        glView.reset();
        shell.reset();
        platform::MainLoop::getMain().runUntilIdle();
        if (sourceAdded) {
            platform::MainLoop::getMain().removeSource(&glibSource);
        }
    }

    void tap(float32 x, float32 y) {
        shell->delegate->getWindow()->sendEvent(Window::BEGAN, {Window::Pointer{0, 1, x, y}});
        shell->delegate->getWindow()->sendEvent(Window::ENDED, {Window::Pointer{0, 1, x, y}});
    }

    const testsupport::WebViewRoots roots;
    platform::GLibMainContextSource glibSource;
    bool sourceAdded = false;
    std::unique_ptr<testsupport::HostedShell> shell;
    const std::shared_ptr<TouchRecorder> game = std::make_shared<TouchRecorder>();
    std::shared_ptr<ios::com::tessarine::core::framework::QPLXGLUIView> glView;
    const std::shared_ptr<LoadRecorder> loads = std::make_shared<LoadRecorder>();
    std::shared_ptr<IOSWebView> view;
};

TEST_F(PageInputOnWebKitTest, AClickOnTheShownPageRunsItsHandlerAndATouchBesideItReachesOnlyTheGame) {
    view->setFrame(Rectangle(100, 50, 200, 100));
    view->show();
    view->loadURL(fixtureURL("webview-button.html"));
    platform::MainLoop& loop = platform::MainLoop::getMain();
    ASSERT_TRUE(loop.runUntil([this]() { return loads->ended(); }, TWO_MINUTES));
    // The page is laid out at its frame before anything points at it.
    ASSERT_TRUE(loop.runUntil(
        [this]() {
            return view->evaluateJavaScriptWithResult("window.innerWidth + 'x' + window.innerHeight") == "200x100";
        },
        TWO_MINUTES));

    tap(10, 10);
    tap(150, 80);
    // The page's point is the window's less the frame's origin.
    EXPECT_TRUE(loop.runUntil(
        [this]() { return view->evaluateJavaScriptWithResult("document.title") == "clicked at 50,30"; }, TWO_MINUTES))
        << view->evaluateJavaScriptWithResult("document.title");
    // The page handles its events in order: the touch beside it would have come first.
    EXPECT_EQ("1", view->evaluateJavaScriptWithResult("window.presses"));
    EXPECT_EQ((std::vector<std::string>{"start 10,10", "end 10,10", "start 150,80", "end 150,80"}), game->log);
}

// The test host in a window: the engine service hands its folder's webview.html to the web-view service, whose
// page is a real one, and the page reaches the test host's extension. Had a script engine context been made before
// WebKit was set up, the page would never load.
class WebViewPackageInAWindowTest : public testsupport::ServiceTranscriptPackage {};

TEST_F(WebViewPackageInAWindowTest, TheBridgedPageLoadsAndItsExtensionAnswers) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display: pages run as scripts only";
    }
    copyFixture("webview-page-in-a-window");
    Configuration configuration;
    configuration.services = R"(
          <key>TestExtension</key>
          <dict><key>serviceClassName</key><string>shelltest::WebViewTestExtension</string><key>mandatory</key><true/></dict>
          <key>Probe</key>
          <dict><key>serviceClassName</key><string>shelltest::ScriptProbe</string><key>mandatory</key><true/></dict>)";
    configuration.webViewDependencies =
        "<key>TestExtension</key><dict><key>attributeName</key><string>extension</string></dict>"
        "<key>Probe</key><dict><key>attributeName</key><string>extension</string></dict>";
    configuration.scriptDependencies =
        "<key>WebViewService</key><dict><key>attributeName</key><string>bridgeJavaScriptService</string></dict>";
    configure(configuration);

    // Not headless, and no count of frames: the page ends the run once answered.
    const testsupport::ProgramRun result = testsupport::runProgram(
        "timeout 300 env -u WAYLAND_DISPLAY -u PEVRIXJS_REPORT_URL XDG_DATA_HOME='" + folder.path + "/data' TMPDIR='" +
        temporary + "' " + PEVRIXJS_TEST_HOST + " --size 320x240 '" + package + "'");
    ASSERT_EQ(0, result.status) << result.output;
    // The page runs on its own time, its bindings there from its first script: it may call, and end the run, before
    // or after the extension hears the load finish.
    std::vector<std::string> lines = transcriptOf(result.output);
    lines.erase(std::remove(lines.begin(), lines.end(), "shelltest: TEST_EXT extensionInit"), lines.end());
    EXPECT_EQ((std::vector<std::string>{"INFO [WebView] Web views show real pages", "INFO [WebView] the page runs",
                                        "shelltest: TEST_EXT makeCall echo [1,\"a\"]",
                                        "INFO [WebView] echo [1,\"a\"]"}),
              lines)
        << result.output;
}

// A game in a window that shows a web dialog on a bright page outside its storage roots, then captures the view
// over the screen: the dialog fails with the refusal, and the capture holds nothing of the page.
TEST_F(WebViewPackageInAWindowTest, AWebDialogOnAPageOutsideTheStorageRootsNeverReachesTheGame) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display: pages run as scripts only";
    }
    const std::string outside = folder.path + "/outside";
    boost::filesystem::create_directories(outside);
    writeFile(outside + "/page.html", "<html><body style='margin:0;background:rgb(255,0,255)'>"
                                      "<script>console.log('the outside page ran');</script></body></html>");
    writeGameFile("game/index.html",
                  "<html><body><script>\n"
                  "var app = ext.QPLX_APP;\n"
                  "var dialog = app.makeCall('createWebDialog');\n"
                  "app.makeCallAsync('showWebDialog', dialog, 'file://" + outside + "/page.html', function (error) {\n"
                  "  console.log('the dialog failed: ' + error.code);\n"
                  "});\n"
                  "var frames = 0;\n"
                  "function step() {\n"
                  "  if (++frames == 60) {\n"
                  "    app.makeCallAsync('captureScreen', 'cap.png', 'TEMPORARY_STORAGE', 2, function (path) {\n"
                  "      console.log('captured');\n"
                  "    });\n"
                  "  }\n"
                  "  requestAnimationFrame(step);\n"
                  "}\n"
                  "requestAnimationFrame(step);\n"
                  "</script></body></html>");
    configure();

    const testsupport::ProgramRun result = testsupport::runProgram(
        "timeout 300 env -u WAYLAND_DISPLAY -u PEVRIXJS_REPORT_URL XDG_DATA_HOME='" + folder.path + "/data' TMPDIR='" +
        temporary + "' " + PEVRIXJS_TEST_HOST + " --size 320x240 --frames 90 '" + package + "'");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(testsupport::Logged(result.output, "QPLX_LOG_INFO", "the dialog failed: -1102")) << result.output;
    EXPECT_TRUE(testsupport::Logged(result.output, "QPLX_LOG_INFO", "captured")) << result.output;
    EXPECT_FALSE(testsupport::Logged(result.output, "QPLX_LOG_INFO", "the outside page ran")) << result.output;
    const testsupport::PngImage capture = testsupport::readPng(testsupport::temporaryStorageOf(temporary, package) + "/cap.png");
    ASSERT_EQ(320u, capture.width) << result.output;
    std::size_t magenta = 0;
    for (std::size_t at = 0; at + 3 < capture.rgba.size(); at += 4) {
        magenta += capture.rgba[at] == 255 && capture.rgba[at + 1] == 0 && capture.rgba[at + 2] == 255;
    }
    EXPECT_EQ(0u, magenta);
}

// Every way a web dialog is refused reaches its close callback with the same signed code and message headless and in
// a window, and none throws into the game; a page closes its dialog from a script in its head; and frames go on
// while eight dialogs are made in one timer.
TEST_F(WebViewPackageInAWindowTest, WebDialogRefusalsReachTheCloseCallbackAlikeHeadlessAndInAWindow) {
    copyFixture("web-dialogs-refused");
    Configuration configuration;
    configuration.services = R"(
          <key>Probe</key>
          <dict><key>serviceClassName</key><string>shelltest::ScriptProbe</string><key>mandatory</key><true/></dict>)";
    configuration.scriptDependencies =
        "<key>Probe</key><dict><key>attributeName</key><string>extension</string></dict>";
    configure(configuration);
    const std::string outside = "leads out of the game's storage roots: a page loads only from them or over http or "
                                "https.";
    const std::vector<std::string> expected = {
        "another scheme: number -1102 IllegalArgumentException: The address 'ftp://127.0.0.1/page.html' " + outside,
        "a data: address: number -1102 IllegalArgumentException: The address 'data:text/html,<p>data</p>' " + outside,
        "a javascript: address: number -1102 IllegalArgumentException: The address 'javascript:alert('ran')' " +
            outside,
        "out of the root by ../: number -1102 IllegalArgumentException: The path 'game/../../../../etc/hostname' "
        "leads out of its storage root.",
        "a missing page: number -1100 Cannot read the file APP_STORAGE/game/missing.html",
        "a file of the machine: number -1102 IllegalArgumentException: The path '/etc/hostname' lies outside the "
        "application's storage roots.",
        "a page that closes itself from its head: closed"};
    // The game's lines, and the frames it counted while the eight dialogs were made.
    const auto heard = [this](const std::string& output, int& frames) {
        std::vector<std::string> lines;
        const std::string counted = "INFO [JS] frames while eight dialogs were made: ";
        frames = -1;
        for (const std::string& line : transcriptOf(output)) {
            if (line.compare(0, counted.size(), counted) == 0) {
                frames = std::atoi(line.c_str() + counted.size());
            } else if (line.compare(0, 10, "INFO [JS] ") == 0) {
                lines.push_back(line.substr(10));
            }
        }
        return lines;
    };
    int frames = 0;
    const testsupport::ProgramRun headless = run(PEVRIXJS_TEST_HOST, 1000000);
    ASSERT_EQ(0, headless.status) << headless.output;
    EXPECT_EQ(expected, heard(headless.output, frames)) << headless.output;
    EXPECT_GE(frames, 0) << headless.output;
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display: the window's half is not run";
    }

    const testsupport::ProgramRun window = testsupport::runProgram(
        "timeout 300 env -u WAYLAND_DISPLAY -u PEVRIXJS_REPORT_URL XDG_DATA_HOME='" + folder.path + "/data' TMPDIR='" +
        temporary + "' " + PEVRIXJS_TEST_HOST + " --size 320x240 '" + package + "'");
    ASSERT_EQ(0, window.status) << window.output;
    EXPECT_EQ(expected, heard(window.output, frames)) << window.output;
    // WebKit makes the pages while the game's frames go on: not one frame stood still for them all.
    EXPECT_GT(frames, 0) << window.output;
}

} // namespace
