// The web-view script service: its base location and attributes natively, and
// game packages run headless (pages without a display) by the test host, whose
// extension ext.TEST_EXT tells what reaches it; their transcripts of pages,
// scripts and dialogs against golden text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"
#include "com/tessarine/service/js/JavaScriptServiceWebView.h"
#include "com/tessarine/service/js/ext/ApplicationJSExtensionWebView.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "support/BuildPaths.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/ServiceTranscripts.h"
#include "support/TestApplication.h"

using namespace com::tessarine::core;
using com::tessarine::service::js::JavaScriptServiceWebView;
using com::tessarine::service::js::SPJavaScriptService;
using testsupport::ProgramRun;

namespace {

// ---- The service alone, without a web view ----

class JavaScriptServiceWebViewTest : public ::testing::Test {
protected:
    // Only the object is created. The service is not initialised here, which the last-but-one test
    // of this fixture relies on when it expects end() to be refused.
    JavaScriptServiceWebViewTest() : service(std::make_shared<JavaScriptServiceWebView>()) {
        application->webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
    }

    // Declared before the service on purpose: members are built in this order and destroyed in
    // reverse, so the published application is there for the service's whole life.
    testsupport::PublishedApplication application;
    // The pointer is fixed but the service behind it is not, so tests may change its attributes
    // and base location. Each test gets a new fixture and with it a new service.
    const std::shared_ptr<JavaScriptServiceWebView> service;
};

TEST_F(JavaScriptServiceWebViewTest, PathsResolveAgainstTheFirstBaseLocation) {
    // Each row holds a base, a path and the expected result. A relative path takes the storage of
    // its base, and "game" and "game/" both join with a single slash, while an empty base adds
    // none. A URL base loses its last segment, so /dir/index.html gives /dir/, and "../" cannot
    // climb above the host. Results that are URLs come back as EXTERNAL_STORAGE.
    const struct {
        io::FileSystem::StorageType baseStorage;
        const char* base;
        const char* path;
        io::FileSystem::StorageType storage;
        const char* resolved;
    } cases[] = {
        {io::FileSystem::APP_STORAGE, "game", "level2.html", io::FileSystem::APP_STORAGE, "game/level2.html"},
        {io::FileSystem::INTERNAL_STORAGE, "game/", "a/b.html", io::FileSystem::INTERNAL_STORAGE, "game/a/b.html"},
        {io::FileSystem::TEMPORARY_STORAGE, "", "b.html", io::FileSystem::TEMPORARY_STORAGE, "b.html"},
        {io::FileSystem::APP_STORAGE, "http://127.0.0.1:8080/dir/index.html", "level2.html",
         io::FileSystem::EXTERNAL_STORAGE, "http://127.0.0.1:8080/dir/level2.html"},
        // Scheme and host only: "/" is appended.
        {io::FileSystem::APP_STORAGE, "http://127.0.0.1:8080", "a.html", io::FileSystem::EXTERNAL_STORAGE,
         "http://127.0.0.1:8080/a.html"},
        {io::FileSystem::APP_STORAGE, "http://127.0.0.1:8080/", "../up.html", io::FileSystem::EXTERNAL_STORAGE,
         "http://127.0.0.1:8080/up.html"},
        // A URL stays as it is, whatever the base.
        {io::FileSystem::APP_STORAGE, "game", "https://example.org/x.html", io::FileSystem::EXTERNAL_STORAGE,
         "https://example.org/x.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.path);
        // One service serves all rows, so each call has to replace the base left by the row
        // before.
        service->setBaseLocation(c.baseStorage, c.base);
        // Both arguments of resolvePath are read and overwritten. Storage starts as APP_STORAGE in
        // each row, so any other expected value must have been written by the call.
        io::FileSystem::StorageType storage = io::FileSystem::APP_STORAGE;
        std::string path = c.path;
        service->resolvePath(storage, path);
        EXPECT_EQ(c.storage, storage);
        EXPECT_EQ(c.resolved, path);
    }
}

TEST_F(JavaScriptServiceWebViewTest, AttributesAreCheckedAndARefusedBridgeReplacesTheStoredOne) {
    // Turns the outcome of set() into text, the message of the refusal or "accepted", so that both
    // can be compared in one line. An exception of another type is not caught and fails the test.
    const auto refusal = [this](const std::string& attribute, const SPObject& value) {
        try {
            service->set(attribute, value);
        } catch (const IllegalArgumentException& refused) {
            return std::string(refused.what());
        }
        return std::string("accepted");
    };
    const std::shared_ptr<JavaScriptServiceWebView> bridge = std::make_shared<JavaScriptServiceWebView>();
    EXPECT_EQ("accepted", refusal("bridgeJavaScriptService", bridge));
    // Converted to the base pointer first, so that both sides have the type the getter returns.
    EXPECT_EQ(SPJavaScriptService(bridge), service->getBridgeJavaScriptService());
    EXPECT_TRUE(testsupport::IsDecorated(
        refusal("bridgeJavaScriptService", String::New("x")), "IllegalArgumentException",
        "The given 'bridgeJavaScriptService' attributeName does not inherit from JavaScriptService.", "set"));
    // The refused string does not leave the earlier bridge in place: the attribute is empty
    // afterwards. Code that catches the refusal cannot go on counting on the old bridge.
    EXPECT_FALSE(service->getBridgeJavaScriptService());
    EXPECT_TRUE(testsupport::IsDecorated(refusal("debugService", String::New("x")), "IllegalArgumentException",
                                         "The given 'debugService' attributeName does not inherit from DebugService.",
                                         "set"));
    // The value is one that "bridgeJavaScriptService" has just accepted, so only the name can be
    // the reason for this refusal.
    EXPECT_TRUE(testsupport::IsDecorated(refusal("nosuch", bridge), "IllegalArgumentException",
                                         "The given 'nosuch' attributeName is unknown.", "set"));

    // The log is read from standard output, so the capture must start before the calls that write
    // it.
    testing::internal::CaptureStdout();
    // Unlike the two service attributes above, an unsuitable or null extension is not refused with
    // an exception. It is only logged as a warning.
    service->set("extension", String::New("no extension"));
    service->set("extension", SPObject());
    service->setWebGLEnabled(true);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "JSGameServiceJSCore Received an extension with null parameter"));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "setWebGLEnabled not implemented in JavaScriptServiceWebView"));
}

TEST_F(JavaScriptServiceWebViewTest, WithoutAWebViewItAnswersEmptyAndEndsOnlyOnceInitialised) {
    try {
        service->end();
        // Reached only if end() returned normally. Without it the test would pass when nothing was
        // thrown at all.
        ADD_FAILURE() << "ended before init";
    } catch (const IllegalStateException& refused) {
        EXPECT_TRUE(testsupport::IsDecorated(refused.what(), "IllegalStateException",
                                             "Trying to end JavaScriptServiceWebView with non initialized state",
                                             "end"));
    }
    // With no web view to ask, the questions are answered with false or empty text instead of an
    // exception. Even the script "1" gives an empty result, not "1".
    EXPECT_FALSE(service->shouldAppFinish());
    EXPECT_EQ("", service->getURL());
    EXPECT_EQ("", service->evaluateJavaScriptWithResult("1"));
}

// The application extension hears the bridge service natively: its loads and failures become page events.
TEST_F(JavaScriptServiceWebViewTest, TheBridgeServicesLoadsAndFailuresBecomeEvents) {
    // Stands in for the page as the extension's delegate and keeps the events as text in the order
    // they arrive.
    class Recorder : public com::tessarine::service::js::JavaScriptExtensionDelegate {
    public:
        void notifyEventListeners(const std::string& name, const SPObject& argument) override {
            // A null argument is written as "-", which keeps it apart from an argument whose text
            // is empty and leaves only the trailing space.
            events.push_back(name + " " + (argument ? argument->toString() : "-"));
        }
        void notifyEventListeners(const std::string& name, const std::vector<SPObject>& arguments) override {
            // The list form is reduced to its first argument, or to null when the list is empty,
            // so both overloads record in the same format.
            notifyEventListeners(name, arguments.empty() ? SPObject() : arguments.front());
        }
        // Required by the interface but of no use to these events, so it returns an empty object.
        SPObject makeImageFromTexture(const SPTexture2D&, const Dimension2D&) override { return SPObject(); }
        SPClass getClass() const override { return JavaScriptExtensionDelegate::classObject; }
        std::vector<std::string> events;
    };
    const auto extension = std::make_shared<com::tessarine::service::js::ext::ApplicationJSExtensionWebView>(service);
    const auto recorder = std::make_shared<Recorder>();
    extension->addExtensionDelegate(recorder);
    extension->pageLoaded(service);
    // The error has a code as well as a message, but the event expected below carries the message
    // alone.
    extension->pageFailed(service, std::make_shared<Error>(-1, "the page failed", SPObject()));
    // The space after "forwardpageload" is part of the expected text: the event came with an empty
    // argument, not with a null one, which would read "-".
    EXPECT_EQ((std::vector<std::string>{"forwardpageload ", "forwardpagefail the page failed"}), recorder->events);
}

// ---- Game packages ----

class WebViewPackageTest : public testsupport::ServiceTranscriptPackage {
protected:
    // The launcher runs the game in the web view, whose page reaches the test host's extension TEST_EXT.
    static Configuration inTheWebView() {
        Configuration configuration;
        configuration.launcherData = "<key>loadInWebView</key><true/>";
        configuration.services = testExtension();
        // Declares the extension as a service. The dependency below refers to it by the same key,
        // TestExtension, so the two have to be renamed together.
        configuration.webViewDependencies =
            "<key>TestExtension</key><dict><key>attributeName</key><string>extension</string></dict>";
        return configuration;
    }

    // Kept apart from inTheWebView() because the engine-forwarding test needs the extension
    // without the launcher setting.
    static std::string testExtension() {
        return R"(
          <key>TestExtension</key>
          <dict><key>serviceClassName</key><string>shelltest::WebViewTestExtension</string><key>mandatory</key><true/></dict>)";
    }

    // Added only by tests that use a native trigger, here the exit decision.
    static std::string prompter() {
        return R"(
          <key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>)";
    }

    // The fixture's name picks both the package to copy and the golden text to compare with.
    // Options and environment are handed on to the test host as they are.
    void runAndExpectGolden(const std::string& fixture, const Configuration& configuration, unsigned frames,
                            const std::string& options = "", const std::string& environment = "") {
        SCOPED_TRACE(fixture);
        // Allows several calls in one test, as the exit-box test makes: files of the first fixture
        // must not be found by the second run.
        boost::filesystem::remove_all(package);
        copyFixture(fixture);
        configure(configuration);
        const ProgramRun result = run(PEVRIXJS_TEST_HOST, frames, options, environment);
        // A fatal assertion in a helper leaves only the helper. The calling test goes on, so a
        // second call still runs after the first has failed.
        ASSERT_EQ(0, result.status) << result.output;
        expectGolden(fixture, result.output);
    }
};

TEST_F(WebViewPackageTest, TheFirstPageOfAFolderLoadsAndFixesTheBaseLocation) {
    // Written before runAndExpectGolden empties the package, so this relies on the temporary
    // storage lying outside it.
    boost::filesystem::create_directories(temporaryStorage());
    writeFile(temporaryStorage() + "/level2.html", R"(<html><body><script>
setTimeout(function () {
    console.log("the temporary level2.html runs");
    // A storage name that is none of the four is the application package.
    ext.QPLX_APP.makeCall("loadURL", "game/sub/deeper.html", "NO_SUCH_STORAGE");
}, 0);
</script></body></html>)");
    runAndExpectGolden("webview-first-page-and-paths", inTheWebView(), 30);
}

TEST_F(WebViewPackageTest, AFolderWithoutPagesLoadsNothing) {
    // The folder exists but is empty, so the run shows what happens without a page and not what
    // happens without a folder.
    boost::filesystem::create_directories(package + "/game");
    configure(inTheWebView());
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 4);
    ASSERT_EQ(0, result.status) << result.output;
    // Not even the extension's "extensionInit" line may appear, since it comes with a loaded page.
    EXPECT_EQ(std::vector<std::string>(), transcriptOf(result.output));
    EXPECT_EQ(std::string::npos, result.output.find("loadURL")) << result.output;
}

TEST_F(WebViewPackageTest, AURLBaseIsItsFolder) {
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    // Pages over the network load in real time: the second page ends the run through the probe.
    Configuration configuration = inTheWebView();
    // The address names a page, not a folder. The second page is expected beside it, below
    // /fixtures/.
    configuration.folder = server.url("/fixtures/webview-url-first.html");
    configuration.services += R"(
          <key>Probe</key>
          <dict><key>serviceClassName</key><string>shelltest::ScriptProbe</string><key>mandatory</key><true/></dict>)";
    // Both dependencies use the attribute name "extension", so the service receives that attribute
    // once for each of them and must keep both.
    configuration.webViewDependencies += "<key>Probe</key><dict><key>attributeName</key><string>extension</string></dict>";
    configure(configuration);
    // The frame count is only a ceiling that a run over the network should not reach.
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 1000000);
    ASSERT_EQ(0, result.status) << result.output;
    // The extension's line comes before the script's line for both pages, so it is initialised
    // anew with each load and is ready when the script starts.
    EXPECT_EQ((std::vector<std::string>{"shelltest: TEST_EXT extensionInit", "INFO [WebView] the first page runs",
                                        "shelltest: TEST_EXT extensionInit",
                                        "INFO [WebView] the second page runs beside it"}),
              transcriptOf(result.output));
}

TEST_F(WebViewPackageTest, BridgeCallsEventsAndCallbacksMatchTheirGoldenTranscript) {
    runAndExpectGolden("webview-bridge-calls", inTheWebView(), 6);
}

TEST_F(WebViewPackageTest, BadInputIsLoggedAndTheRunGoesOn) {
    // The helper also requires status 0, so input that ended the program would fail here before
    // the transcripts are compared.
    runAndExpectGolden("webview-bridge-bad-input", inTheWebView(), 6);
}

TEST_F(WebViewPackageTest, AResetMovesEveryObjectToTheNewView) {
    runAndExpectGolden("webview-reset-moves-bridges", inTheWebView(), 8);
}

// The engine service hands its folder's webview.html to this service and runs what the page forwards.
TEST_F(WebViewPackageTest, ThePageShowsItselfAndForwardsToTheEngine) {
    // Starts from a plain configuration without loadInWebView, so the game is run by the engine
    // service and not directly in the web view.
    Configuration configuration;
    configuration.services = testExtension();
    configuration.webViewDependencies =
        "<key>TestExtension</key><dict><key>attributeName</key><string>extension</string></dict>";
    // Gives the engine service the web-view service as its bridge, under the attribute name that
    // the web-view service accepts as well.
    configuration.scriptDependencies =
        "<key>WebViewService</key><dict><key>attributeName</key><string>bridgeJavaScriptService</string></dict>";
    runAndExpectGolden("webview-forward-to-engine", configuration, 10);
}

// The launcher asks the game in the web view whether the application may finish (decision 5).
TEST_F(WebViewPackageTest, TheExitBoxComesOnlyWhenThePageHasNoAnswer) {
    Configuration configuration = inTheWebView();
    // The prompter is needed for SHELLTEST_DECIDE_AT to take effect, as it makes the native
    // triggers that the environment asks for.
    configuration.services += prompter();
    // The page of the first run has no answer, so a box is expected and the run gets a simulation
    // file.
    runAndExpectGolden("webview-exit-box", configuration, 12, simulation("webview-exit-box.simulate"),
                       "SHELLTEST_DECIDE_AT=4");
    // The second page declines by itself. No box is expected, so the options stay empty and no
    // simulation is passed.
    runAndExpectGolden("webview-declines-exit", configuration, 12, "", "SHELLTEST_DECIDE_AT=4");
}

} // namespace
