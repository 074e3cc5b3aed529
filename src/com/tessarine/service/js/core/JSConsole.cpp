#include "com/tessarine/service/js/core/JSConsole.h"

#include <algorithm>
#include <string>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The arguments' texts joined by single blanks; a zero byte would end the line in the system log, so it becomes 0x01.
std::string joinArguments(JSContextRef ctx, size_t argumentCount, const JSValueRef arguments[]) {
    std::string message;
    for (size_t i = 0; i < argumentCount; ++i) {
        if (i > 0) {
            message += ' ';
        }
        message += utils::JSUtilities::valueToString(ctx, arguments[i]);
    }
    std::replace(message.begin(), message.end(), '\0', '\x01');
    return message;
}

const JSStaticFunction consoleFunctions[] = {
    {"log", JSConsole::Log, kJSPropertyAttributeReadOnly},
    {"info", JSConsole::Log, kJSPropertyAttributeReadOnly},
    {"debug", JSConsole::Debug, kJSPropertyAttributeReadOnly},
    {"warn", JSConsole::Warn, kJSPropertyAttributeReadOnly},
    {"error", JSConsole::Error, kJSPropertyAttributeReadOnly},
    {nullptr, nullptr, 0},
};

} // namespace

void JSConsole::init() {
    defineClass("Console", nullptr, consoleFunctions);
}

void JSConsole::exportConstructor(JSContextRef ctx) {
    utils::JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "console",
                                            makeObjectWithPrivate(ctx, nullptr), false);
}

JSValueRef JSConsole::Log(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argumentCount,
                          const JSValueRef arguments[], JSValueRef*) {
    QPLX_LOG_INFO_MODULE("JS", "%s", joinArguments(ctx, argumentCount, arguments));
    return JSValueMakeUndefined(ctx);
}

JSValueRef JSConsole::Debug(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argumentCount,
                            const JSValueRef arguments[], JSValueRef*) {
    QPLX_LOG_DEBUG_MODULE("JS", "%s", joinArguments(ctx, argumentCount, arguments));
    return JSValueMakeUndefined(ctx);
}

JSValueRef JSConsole::Warn(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argumentCount,
                           const JSValueRef arguments[], JSValueRef*) {
    QPLX_LOG_WARNING_MODULE("JS", "%s", joinArguments(ctx, argumentCount, arguments));
    return JSValueMakeUndefined(ctx);
}

JSValueRef JSConsole::Error(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argumentCount,
                            const JSValueRef arguments[], JSValueRef*) {
    QPLX_LOG_ERROR_MODULE("JS", "%s", joinArguments(ctx, argumentCount, arguments));
    return JSValueMakeUndefined(ctx);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
