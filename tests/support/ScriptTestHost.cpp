#include "support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSConsole.h"
#include "com/tessarine/service/js/core/JSFunctionWrapper.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "platform/MainLoop.h"

namespace testsupport {

using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSConsole;
using com::tessarine::service::js::core::JSFunctionWrapper;
using com::tessarine::service::js::utils::JSUtilities;
using com::tessarine::service::js::utils::ScopedJSString;

ScriptTestHost::ScriptTestHost(JSClassRef globalClass)
    : group(JSContextGroupCreate()), globalContext(JSGlobalContextCreateInGroup(group, globalClass)) {
    com::tessarine::core::Logger::setMinimumLevel(0);
    com::tessarine::service::js::engine::installTypedArrayGlobals(globalContext);
    WebKitContext::getInstance()->setGlobalContext(globalContext);
    JSConsole::JSClass()->exportConstructor(globalContext);
    platform::MainLoop::getMain().addSource(&glibSource);
}

ScriptTestHost::~ScriptTestHost() {
    platform::MainLoop::getMain().removeSource(&glibSource);
    com::tessarine::service::js::engine::removeTypedArrayGlobals(globalContext);
    WebKitContext::getInstance()->setGlobalContext(nullptr);
    JSConsole::JSClass()->releaseClass();
    JSFunctionWrapper::JSClass()->releaseClass();
    JSGlobalContextRelease(globalContext);
    JSContextGroupRelease(group);
    JSConsole::JSClass()->destroySharedInstance();
    JSFunctionWrapper::JSClass()->destroySharedInstance();
}

JSGlobalContextRef ScriptTestHost::context() const {
    return globalContext;
}

JSObjectRef ScriptTestHost::globalObject() const {
    return JSContextGetGlobalObject(globalContext);
}

JSValueRef ScriptTestHost::evaluate(const std::string& script, const std::string& file) {
    JSValueRef exception = nullptr;
    const JSValueRef result = JSEvaluateScript(globalContext, ScopedJSString(script.c_str()).get(), nullptr,
                                               ScopedJSString(file.c_str()).get(), 1, &exception);
    if (exception != nullptr) {
        JSUtilities::PrintException(globalContext, exception, "ScriptTestHost", file, false, nullptr);
        return nullptr;
    }
    return result;
}

JSValueRef ScriptTestHost::evaluateFixture(const std::string& name) {
    std::ifstream file(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name);
    EXPECT_TRUE(file.good()) << "no fixture " << name;
    std::ostringstream text;
    text << file.rdbuf();
    return evaluate(text.str(), name);
}

JSValueRef ScriptTestHost::global(const char* name) {
    return JSUtilities::getPropertyAsValue(globalContext, globalObject(), name);
}

JSObjectRef ScriptTestHost::globalAsObject(const char* name) {
    const JSValueRef value = global(name);
    return value != nullptr && JSValueIsObject(globalContext, value) ? JSValueToObject(globalContext, value, nullptr)
                                                                     : nullptr;
}

std::string ScriptTestHost::text(JSValueRef value) {
    return JSUtilities::valueToString(globalContext, value);
}

void ScriptTestHost::runMainLoop() {
    platform::MainLoop::getMain().runUntilIdle();
}

void ScriptTestHost::beginLogCapture() {
    ::testing::internal::CaptureStdout();
}

std::string ScriptTestHost::endLogCapture() {
    return ::testing::internal::GetCapturedStdout();
}

} // namespace testsupport
