/*
 * Runs scripts and page fixtures in the process's global script context, and turns their results
 * and log output into values a test can compare. The constructor makes sure that an application
 * and an audio system exist, starts the context, then joins GLib's events to the main loop; the
 * destructor undoes this in reverse. Evaluation, property lookup and text conversion all work on
 * that one context, so values from one call can be passed to the next while the host lives.
 */
#include "support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "platform/MainLoop.h"
#include "support/BuildPaths.h"

namespace testsupport {

using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::utils::JSUtilities;
using com::tessarine::service::js::utils::ScopedJSString;

ScriptTestHost::ScriptTestHost() {
    com::tessarine::core::Logger::setMinimumLevel(0);
    // The engine comes after the platform layer, as in the program.
    if (!com::tessarine::core::framework::Application::getInstance()) {
        // Made only when nothing is published yet: a fixture that brought its own application,
        // such as a GL one, keeps it, and ownApplication stays empty.
        ownApplication.reset(new PublishedApplication());
    }
    // An audio system the application already has is left alone; audioSystem then stays null and
    // both counters answer 0.
    if (!application().musicAndSound) {
        audioSystem = std::make_shared<CountingAudioSystem>();
        application().musicAndSound = audioSystem;
    }
    WebKitContext::getInstance()->initGlobalContext();
    platform::MainLoop::getMain().addSource(&glibSource);
}

ScriptTestHost::~ScriptTestHost() {
    platform::MainLoop::getMain().removeSource(&glibSource);
    // A test may have ended the context itself, so it is ended here only if it still runs.
    if (WebKitContext::getInstance()->isInitialized()) {
        WebKitContext::getInstance()->endGlobalContext();
    }
    // The renderer draws on the application's GL context, which may go before the program does.
    WebKitContext::getInstance()->releaseSceneRenderer();
    // Last, since the context and the renderer released above depend on the application.
    ownApplication.reset();
}

TestApplication& ScriptTestHost::application() const {
    const auto published =
        std::dynamic_pointer_cast<TestApplication>(com::tessarine::core::framework::Application::getInstance());
    EXPECT_TRUE(published) << "the script host runs in a TestApplication";
    return *published;
}

int ScriptTestHost::audioStops() const {
    return audioSystem ? audioSystem->stops : 0;
}

int ScriptTestHost::audioStarts() const {
    return audioSystem ? audioSystem->starts : 0;
}

JSGlobalContextRef ScriptTestHost::context() const {
    return WebKitContext::getInstance()->getGlobalContext();
}

JSObjectRef ScriptTestHost::globalObject() const {
    return JSContextGetGlobalObject(context());
}

// Answers null when the script throws, after printing the exception under the name given as file.
// A script that merely yields undefined answers a non-null value, so null tells the two apart.
JSValueRef ScriptTestHost::evaluate(const std::string& script, const std::string& file) {
    JSValueRef exception = nullptr;
    const JSGlobalContextRef globalContext = context();
    // As the host marks each time it runs the game's script.
    const WebKitContext::ScriptEntry entry;
    const JSValueRef result = JSEvaluateScript(globalContext, ScopedJSString(script.c_str()).get(), nullptr,
                                               ScopedJSString(file.c_str()).get(), 1, &exception);
    if (exception != nullptr) {
        JSUtilities::PrintException(globalContext, exception, "ScriptTestHost", file, false, nullptr);
        return nullptr;
    }
    return result;
}

std::string ScriptTestHost::fixtureText(const std::string& name) {
    std::ifstream file(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name);
    // A missing fixture is recorded as a test failure, but the run goes on with an empty text.
    EXPECT_TRUE(file.good()) << "no fixture " << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

JSValueRef ScriptTestHost::evaluateFixture(const std::string& name) {
    // The fixture's name doubles as the script's file name, so a printed exception names the
    // fixture.
    return evaluate(fixtureText(name), name);
}

void ScriptTestHost::loadPageFixture(const std::string& name) {
    WebKitContext::getInstance()->evaluateXHTMLDocument(fixtureText(name));
}

JSValueRef ScriptTestHost::global(const char* name) {
    return JSUtilities::getPropertyAsValue(context(), globalObject(), name);
}

JSObjectRef ScriptTestHost::globalAsObject(const char* name) {
    const JSValueRef value = global(name);
    const JSGlobalContextRef globalContext = context();
    // Numbers, strings and other primitives give null rather than being boxed into objects by the
    // conversion.
    return value != nullptr && JSValueIsObject(globalContext, value) ? JSValueToObject(globalContext, value, nullptr)
                                                                     : nullptr;
}

std::string ScriptTestHost::text(JSValueRef value) {
    return JSUtilities::valueToString(context(), value);
}

void ScriptTestHost::runMainLoop() {
    // The loop runs first because its work may hand over new saves; waiting before it would miss
    // those.
    platform::MainLoop::getMain().runUntilIdle();
    // The local storage saves on a thread of its own: what a pass handed it is on the disk when this returns.
    com::tessarine::service::js::core::LocalStorageManager::getInstace().finishSaves();
}

// Pairs with endLogCapture(): GoogleTest holds one stdout capture at a time, so each capture must
// be ended before another begins.
void ScriptTestHost::beginLogCapture() {
    ::testing::internal::CaptureStdout();
}

std::string ScriptTestHost::endLogCapture() {
    return ::testing::internal::GetCapturedStdout();
}

std::vector<std::string> ScriptTestHost::consoleTranscript(const std::string& captured) {
    std::vector<std::string> lines;
    std::istringstream input(captured);
    for (std::string line; std::getline(input, line);) {
        // "TAG: [MODULE] Invoked in FUNCTION line N: message" loses "Invoked in FUNCTION line N: ".
        const size_t invoked = line.find("] Invoked in ");
        const size_t lineWord = invoked == std::string::npos ? invoked : line.find(" line ", invoked);
        // Each search starts where the last one matched, so the ": " after the tag is not taken
        // for the message's, and a failed search passes npos on to the check below.
        const size_t message = lineWord == std::string::npos ? lineWord : line.find(": ", lineWord);
        if (message == std::string::npos) {
            lines.push_back(line);
            continue;
        }
        lines.push_back(line.substr(0, invoked + 2) + line.substr(message + 2));
    }
    return lines;
}

} // namespace testsupport
