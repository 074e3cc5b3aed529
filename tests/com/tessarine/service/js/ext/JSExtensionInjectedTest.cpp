/*
 * Checks the bridge between scripts and native extensions in both directions. A script's call on
 * an object under "ext" has its arguments converted, reaches the extension's makeCall, and comes
 * back as a value, a thrown string or a later callback; events travel the other way, from
 * notifyEventListeners to the listeners scripts have added. The context is a singleton and the
 * extensions stay registered for the whole process, so each test injects them anew and compares
 * the probe's counters with their values at set-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/ext/ApplicationJSExtensionJSCore.h"
#include "support/ScriptTestHost.h"

using namespace com::tessarine::core;
using namespace com::tessarine::service::js;
using testsupport::ScriptTestHost;

namespace {

// A native extension whose calls do what their names say, and which keeps its delegates in sight.
class ProbeExtension : public AbstractJavaScriptExtension {
public:
    // Offers one function for success and one for each way of failing: an error handed back, a
    // thrown value of no exception class, and a thrown Exception for unknown names.
    SPObject makeCall(const std::string& functionName, const Arguments& arguments, SPError& error) override {
        if (functionName == "echo") {
            return arguments.empty() ? SPObject() : arguments[0];
        }
        if (functionName == "fail") {
            // Both an error and a result are given, so the caller must let the error win: the
            // script has to see "failed on purpose" and not the returned text.
            error = std::make_shared<Error>(0, "failed on purpose", SPObject());
            return String::New("discarded");
        }
        if (functionName == "throwInt") {
            // An int does not derive from std::exception, so only a catch-all handler can stop it.
            throw 42;
        }
        throw Exception("Unknown functionName");
    }
    std::string getExtensionName() override { return "QPLX_TEST_PROBE"; }

    void extensionInit() override { ++inits; }
    void extensionEnd() override { ++ends; }
    void addExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) override {
        // The base class still has to handle the delegate; this override only takes note of it.
        AbstractJavaScriptExtension::addExtensionDelegate(delegate);
        lastDelegate = delegate;
    }

    // These counts grow over the whole process, so a test can only rely on differences.
    int inits = 0;
    int ends = 0;
    // Weak, so that watching the delegate does not keep it alive; expiry then shows that its owner
    // let go.
    std::weak_ptr<JavaScriptExtensionDelegate> lastDelegate;
};

// The registered extensions outlive every global context, as the script service's do: registered once a process.
std::shared_ptr<ProbeExtension> probe() {
    // The static's initializer runs on the first call only, so later tests get the same probe
    // without registering anything again.
    static const std::shared_ptr<ProbeExtension> extension = [] {
        const auto made = std::make_shared<ProbeExtension>();
        // The service pointer is empty; the tests here call this extension only without a name or
        // with an unknown one.
        WebKitContext::getInstance()->addJavaScriptExtension(
            std::make_shared<ext::ApplicationJSExtensionJSCore>(std::shared_ptr<JavaScriptServiceJSCore>()));
        WebKitContext::getInstance()->addJavaScriptExtension(made);
        return made;
    }();
    return extension;
}

// A script host whose global context has the application extension and the probe under "ext".
class JSExtensionInjectedTest : public ::testing::Test {
protected:
    void SetUp() override {
        extension = probe();
        // Taken before the injection below, so that the injection itself counts as one more init.
        initsBefore = extension->inits;
        endsBefore = extension->ends;
        WebKitContext::getInstance()->injectExtensions();
    }

    // What script answers, or "threw <type>: <value>" for its exception.
    std::string run(const std::string& script) {
        // The inner function lets a script use return and keeps its var declarations local, so
        // anything a later run needs must be put on window. The conversion to text happens inside
        // the try, so its failures are reported too.
        return host.text(host.evaluate("(function(){ try { return String((function(){" + script +
                                       "})()); } catch (e) { return 'threw ' + typeof e + ': ' + e; } })()"));
    }

    ScriptTestHost host;
    std::shared_ptr<ProbeExtension> extension;
    int initsBefore = 0;
    int endsBefore = 0;
};

TEST_F(JSExtensionInjectedTest, ExposesEachExtensionOnceUnderAnExtThatScriptsCannotReplace) {
    EXPECT_EQ(run("return Object.keys(ext).join(',');"), "QPLX_APP,QPLX_TEST_PROBE");
    // Both assignments must be ignored without throwing: an exception would give a "threw" text
    // instead of "true".
    EXPECT_EQ(run("var app = ext.QPLX_APP; ext.QPLX_APP = 1; ext = 2; return ext.QPLX_APP === app;"), "true");
    // Without a function name the call answers the extension object itself.
    EXPECT_EQ(run("return ext.QPLX_APP.makeCall() === ext.QPLX_APP;"), "true");
    EXPECT_EQ(run("return typeof ext.QPLX_APP.addEventListener;"), "function");
    EXPECT_EQ(extension->inits, initsBefore + 1);

    // Injecting twice makes nothing new; a reset withdraws the objects and makes new ones.
    WebKitContext::getInstance()->injectExtensions();
    EXPECT_EQ(extension->inits, initsBefore + 1);
    // Copied before the reset, because the new object's delegate then replaces lastDelegate in the
    // probe.
    const std::weak_ptr<JavaScriptExtensionDelegate> first = extension->lastDelegate;
    // Without this check the final expiry test could pass on a delegate that was already gone.
    ASSERT_FALSE(first.expired());
    WebKitContext::getInstance()->resetGlobalContext();
    EXPECT_EQ(extension->ends, endsBefore + 1);
    // One init came from the set-up and the second from the reset, which injects again by itself.
    EXPECT_EQ(extension->inits, initsBefore + 2);
    EXPECT_EQ(run("return Object.keys(ext).join(',');"), "QPLX_APP,QPLX_TEST_PROBE");
    // The collected object released its native half: the private pointer goes with its finalizer.
    EXPECT_TRUE(first.expired());
}

TEST_F(JSExtensionInjectedTest, ConvertsArgumentsAndResults) {
    EXPECT_EQ(run("return JSON.stringify(ext.QPLX_TEST_PROBE.makeCall('echo', {a: [1, 'b', null], c: true}));"),
              "{\"a\":[1,\"b\",null],\"c\":true}");
    // The probe returns an empty pointer when there are no arguments, and that must reach the
    // script as null, not undefined. An undefined argument comes back as null as well.
    EXPECT_EQ(run("return ext.QPLX_TEST_PROBE.makeCall('echo') === null;"), "true");
    EXPECT_EQ(run("return ext.QPLX_TEST_PROBE.makeCall('echo', undefined) === null;"), "true");
}

TEST_F(JSExtensionInjectedTest, EveryFailureBecomesAStringExceptionOfTheScript) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"ext.QPLX_APP.makeCall('nosuch')",
         "threw string: Exception calling 'QPLX_APP' extension with 'nosuch' funtionName: Unknown functionName"},
        {"ext.QPLX_TEST_PROBE.makeCall('fail')", "threw string: failed on purpose"},
        // What is no standard exception is caught all the same.
        {"ext.QPLX_TEST_PROBE.makeCall('throwInt')",
         "threw string: Exception calling 'QPLX_TEST_PROBE' extension with 'throwInt' funtionName: Unknown"},
        // A value that holds itself cannot be converted: the call fails, the program goes on.
        {"var o = {}; o.self = o; ext.QPLX_TEST_PROBE.makeCall('echo', o)",
         "threw string: Exception calling 'QPLX_TEST_PROBE' extension with 'echo' funtionName: "},
        {"var o = [1]; o.push(o); ext.QPLX_TEST_PROBE.makeCallAsync('echo', o)",
         "threw string: Exception calling 'QPLX_TEST_PROBE' extension with 'echo' funtionName: "},
        {"ext.QPLX_APP.makeCall.call({}, 'nosuch')", "threw string: makeCall called on an object that is not an extension"},
    };
    for (const auto& failure : cases) {
        // A search from position 0 backwards can match only at the start, so this tests for a
        // prefix; the expected texts for values that hold themselves stop before the reason. The
        // script runs a second time only when the check fails.
        EXPECT_EQ(run(failure.script).rfind(failure.expected, 0), 0u)
            << failure.script << " gave " << run(failure.script);
    }
}

TEST_F(JSExtensionInjectedTest, AsynchronousCallAnswersNullThenCallsBackWithTheError) {
    // The call answers null at once, and the callback waits for the main loop, so the answer is
    // still "none" until that runs. The callback gets a null result and an error object whose
    // message lacks the "Exception calling" prefix of synchronous calls. Arguments that cannot be
    // converted are different: they throw straight away, as the failure cases above show.
    EXPECT_EQ(run("window.answer = 'none';"
                  "return ext.QPLX_APP.makeCallAsync('nosuch', function (result, error) {"
                  "  window.answer = [result === null, error.message, arguments.length].join('|'); });"),
              "null");
    EXPECT_EQ(host.text(host.global("answer")), "none");
    host.runMainLoop();
    EXPECT_EQ(host.text(host.global("answer")), "true|Unknown functionName|2");
}

TEST_F(JSExtensionInjectedTest, EventsSentWhileLoadingArriveInOrderOnceReady) {
    host.beginLogCapture();
    // No listener exists yet and the extensions are not ready, so both events have to be held
    // back.
    extension->notifyEventListeners("onfirst", String::New("1"));
    // An event without a value hands its listener an event object instead, which is why that
    // listener below reads e.type.
    extension->notifyEventListeners("onsecond", SPObject());
    const std::string queueing = host.endLogCapture();
    EXPECT_NE(queueing.find("Queueing event: onfirst"), std::string::npos);
    EXPECT_NE(queueing.find("Queueing event: onsecond"), std::string::npos);

    run("window.heard = [];"
        "ext.QPLX_TEST_PROBE.addEventListener('onfirst', function (value) { heard.push('first ' + value); });"
        "ext.QPLX_TEST_PROBE.addEventListener('onsecond', function (e) { heard.push('second ' + e.type); });"
        "ext.QPLX_TEST_PROBE.addEventListener('onthird', function (v) { heard.push('third ' + v); });");
    // Adding listeners does not release the queue; only the ready call does.
    EXPECT_EQ(run("return heard.join(',');"), "");
    WebKitContext::getInstance()->setExtensionsReady();
    EXPECT_EQ(run("return heard.join(',');"), "first 1,second onsecond");

    // Once ready, events go straight to the listeners, and the queue is not delivered again.
    extension->notifyEventListeners("onthird", String::New("3"));
    // A second ready call must find the queue empty, otherwise "first 1" would be heard twice.
    WebKitContext::getInstance()->setExtensionsReady();
    EXPECT_EQ(run("return heard.join(',');"), "first 1,second onsecond,third 3");
}

} // namespace
