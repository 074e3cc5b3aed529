/*
 * Checks when script elements load and run: those of a parsed page, those created by scripts, and
 * those still waiting when their wrapper or their context goes. The fixture copies the scripts
 * into the package and points the shared WebKitContext at them. Scripts append lines to the global
 * transcript, and the tests compare it after running the main loop, on which the deferred scripts
 * run. Markers noted between the steps show which scripts ran at once and which waited.
 */
#include "com/tessarine/service/js/core/JSScriptNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/ScriptData.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "platform/MainLoop.h"
#include "support/BuildPaths.h"
#include "support/GoldenTranscripts.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/ResourceTestApplication.h"
#include "support/ScriptTestHost.h"

extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::WebKitNode;
using com::tessarine::service::js::core::JSScriptNode;
using com::tessarine::service::js::core::ScriptData;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// The tests also name scripts-missing.js, which must stay out of this list because they expect the
// errors of a file that cannot be opened.
const char* const scriptFixtures[] = {"scripts-helpers.js", "scripts-first.js", "scripts-last.js",
                                      "scripts-file.js",    "scripts-sync.js",  "scripts-held.js"};

std::string fixtureText(const std::string& name) {
    // A file that cannot be opened gives an empty string, so a wrong fixture name shows up only as
    // a transcript that differs.
    std::ifstream file(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A page of script elements in the real global context, with the fixture scripts in the package folder's "www".
class JSScriptNodeTest : public ::testing::Test {
protected:
    JSScriptNodeTest() : ctx(host.context()), context(WebKitContext::getInstance()), document(context->getDocument()) {
        for (const char* name : scriptFixtures) {
            app.copyIntoPackage(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name, std::string("www/") + name);
        }
        // Relative sources such as 'scripts-held.js' are looked up under this folder.
        context->setBaseLocation(FileSystem::APP_STORAGE, "www");
    }

    ~JSScriptNodeTest() override {
        // Tasks still waiting run here, while the host and the application they may use are alive;
        // members are destroyed only after this body.
        platform::MainLoop::getMain().runUntilIdle();
        // The context comes from getInstance() and is not owned by the fixture, so the changed
        // base location is undone for whoever uses it next.
        context->setBaseLocation(FileSystem::APP_STORAGE, "");
    }

    // The script lines so far, then one line for each script element of the page.
    std::vector<std::string> pageTranscript() {
        std::vector<JSValueRef> values;
        JSUtilities::arrayToVector(ctx, host.globalAsObject("transcript"), values);
        std::vector<std::string> lines;
        for (const JSValueRef value : values) {
            lines.push_back(JSUtilities::valueToString(ctx, value));
        }
        std::vector<SPWebKitNode> scripts;
        document->getElementsByTagName("script", scripts);
        for (const SPWebKitNode& node : scripts) {
            // The cast is used without a check: it relies on each element named "script" being a
            // ScriptData.
            const auto script = std::dynamic_pointer_cast<ScriptData>(node);
            // Only the part after the last slash is printed, so '/fixtures/scripts-first.js'
            // becomes 'scripts-first.js'. Without a slash rfind gives npos, npos + 1 wraps to 0,
            // and the whole source is kept. Inline scripts have an empty source and show their
            // text instead.
            const std::string src = script->getSrc();
            // A URL base gives the same lines as a local one.
            lines.push_back("script '" + src.substr(src.rfind('/') + 1) + "' " + script->getAttribute("type", nullptr) +
                            (script->isLoaded() ? " loaded" : " not loaded") +
                            (src.empty() ? ", text: " + script->getScriptText() : std::string()));
        }
        return lines;
    }

    // The order of these members matters. The application is published before the host is made,
    // and ctx, context and document are taken from the running host, so they must come after it.
    testsupport::PublishedResourceApplication app;
    testsupport::ScriptTestHost host;
    JSContextRef ctx;
    WebKitContext* context;
    SPWebKitNode document;
};

TEST_F(JSScriptNodeTest, PageScriptsRunInDocumentOrderEachLoadedBeforeTheNext) {
    host.beginLogCapture();
    context->evaluateXHTMLDocument(fixtureText("scripts-page.xhtml"));
    // This line splits the transcript: entries before it ran while the page was being built,
    // entries after it ran on the main loop.
    host.evaluate("note('page built')");
    host.runMainLoop();
    const std::string log = host.endLogCapture();
    testsupport::ExpectGoldenTranscript("scripts-page", pageTranscript());
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Cannot open the javascript file 'scripts-missing.js': "));
    // The missing file must be reported as a load error only; no script may have thrown.
    EXPECT_EQ(std::string::npos, log.find("JavaScript Exception")) << log;
}

TEST_F(JSScriptNodeTest, PageEventsComeAfterTheSynchronousScriptsAndBeforeTheLaterPass) {
    host.beginLogCapture();
    context->evaluateXHTMLDocument(fixtureText("scripts-page.xhtml"));
    // The listeners are added after the page was evaluated, so the synchronous scripts have
    // already run and only the events fired from runOnLoad on are noted.
    host.evaluate("['readystatechange', 'DOMContentLoaded', 'load'].forEach(function (type) {"
                  "  document.addEventListener(type, function () { note(type + ' ' + document.readyState); });"
                  "});"
                  "window.addEventListener('load', function () { note('window load'); });");
    // The events are fired before the main loop runs, which is why the async="false" page script
    // comes last in the expected text.
    context->runOnLoad();
    host.runMainLoop();
    host.endLogCapture();
    EXPECT_EQ("helpers run|first.js runs|load: first.js|inline page script runs, first.js ran: true|last.js runs|"
              "readystatechange interactive|readystatechange complete|DOMContentLoaded complete|load complete|"
              "window load|the async=\"false\" page script runs on a later pass",
              host.text(host.evaluate("transcript.join('|')")));
}

TEST_F(JSScriptNodeTest, TheSamePageServedByURLGivesTheSameTranscript) {
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.isRunning());
    // The base is now the address of the page itself, so the page and its script sources come from
    // the server. The golden transcript is the one used for local files, which pageTranscript
    // allows by cutting sources down to their file names.
    context->setBaseLocation(FileSystem::APP_STORAGE, server.url("/fixtures/scripts-page.xhtml"));
    context->evaluateXHTMLDocument(context->loadResourceString("scripts-page.xhtml", true, nullptr));
    host.evaluate("note('page built')");
    host.runMainLoop();
    testsupport::ExpectGoldenTranscript("scripts-page", pageTranscript());
}

TEST_F(JSScriptNodeTest, CreatedScriptsRunAsynchronouslyUnlessAsyncIsFalse) {
    host.evaluateFixture("scripts-helpers.js");
    host.beginLogCapture();
    host.evaluateFixture("scripts-created.js");
    // Lines above this marker come from scripts that ran during the fixture itself; those below it
    // waited for the main loop. The second marker does the same for scripts created later in the
    // same context.
    host.evaluate("note('--- main loop')");
    host.runMainLoop();
    host.evaluate("note('--- again')");
    host.evaluateFixture("scripts-created-later.js");
    host.runMainLoop();
    const std::string log = host.endLogCapture();
    // The plain transcript is compared here and not pageTranscript().
    testsupport::ExpectGoldenTranscript("scripts-created", ctx, host.globalAsObject("transcript"));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", "Cannot open the javascript file 'scripts-missing.js': "));
    EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR",
                                    "\n Error evaluating script inside file scripts-missing.js: File not found"));
}

TEST_F(JSScriptNodeTest, ADroppedScriptStillRunsWhenItsReadCallsBack) {
    host.evaluateFixture("scripts-helpers.js");
    host.evaluate("(function () {"
                  "  var parent = document.createElement('div');"
                  "  var held = document.createElement('script');"
                  "  held.src = 'scripts-held.js';"
                  "  held.onload = function (event) { note('load: ' + event.target.src); };"
                  "  parent.appendChild(held);"
                  "  parent.removeChild(held);"
                  "})();");
    // The function has returned and the element has left its parent, so the script holds no
    // reference to it. Collecting before the main loop runs shows that the pending read alone
    // keeps the element and its onload handler usable.
    JSSynchronousGarbageCollectForDebugging(ctx);
    host.runMainLoop();
    EXPECT_EQ("helpers run,held.js runs,load: scripts-held.js", host.text(host.evaluate("transcript.join()")));
}

TEST_F(JSScriptNodeTest, AScriptOfAnEndedContextDoesNotRun) {
    host.evaluateFixture("scripts-helpers.js");
    // Two kinds of waiting script: late waits for a file to be read, posted has inline text and
    // waits for the main loop. Neither may have run when the context ends below.
    host.evaluate("var late = document.createElement('script'); late.src = 'scripts-held.js';"
                  "document.createElement('div').appendChild(late);"
                  "var posted = document.createElement('script'); posted.innerText = 'note(\"posted runs\")';"
                  "document.createElement('div').appendChild(posted);");
    // Only the listeners are told that the context ends; the context itself stays usable, so the
    // transcript can still be read afterwards.
    context->notifyContextDestroyListeners();
    host.runMainLoop();
    EXPECT_EQ("helpers run", host.text(host.evaluate("transcript.join()")));
}

} // namespace
