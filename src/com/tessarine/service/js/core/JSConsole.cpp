/*
 * Backs the script's console with the native logger: each call joins its arguments into one line,
 * writes it at the level of its method and answers undefined. The object holds no state of its
 * own.
 */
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
std::string joinArguments(const BindingCall& call) {
    // A call without arguments gives an empty line; log("a", "b") gives "a b". The zero bytes are
    // replaced one for one, so the length stays the same.
    std::string message;
    for (size_t i = 0; i < call.count; ++i) {
        if (i > 0) {
            message += ' ';
        }
        message += call.string(i);
    }
    std::replace(message.begin(), message.end(), '\0', '\x01');
    return message;
}

// log and info share one callback and so one level. The functions are read-only, so a script's
// console.log = f does not replace them.
const JSStaticFunction consoleFunctions[] = {
    {"log", bindingFunction<JSConsole::Log>, kJSPropertyAttributeReadOnly},
    {"info", bindingFunction<JSConsole::Log>, kJSPropertyAttributeReadOnly},
    {"debug", bindingFunction<JSConsole::Debug>, kJSPropertyAttributeReadOnly},
    {"warn", bindingFunction<JSConsole::Warn>, kJSPropertyAttributeReadOnly},
    {"error", bindingFunction<JSConsole::Error>, kJSPropertyAttributeReadOnly},
    {nullptr, nullptr, 0},
};

} // namespace

void JSConsole::init() {
    defineClass("Console", nullptr, consoleFunctions);
}

void JSConsole::exportConstructor(JSContextRef ctx) {
    // Scripts get a ready object and no constructor; its private data is null because the
    // callbacks need only their arguments.
    utils::JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "console",
                                            makeObjectWithPrivate(ctx, nullptr), false);
}

JSValueRef JSConsole::Log(const BindingCall& call) {
    // The text is passed as an argument and not as the format, so a "%d" in a script's message is
    // not expanded.
    QPLX_LOG_INFO_MODULE("JS", "%s", joinArguments(call));
    return call.undefined();
}

JSValueRef JSConsole::Debug(const BindingCall& call) {
    QPLX_LOG_DEBUG_MODULE("JS", "%s", joinArguments(call));
    return call.undefined();
}

JSValueRef JSConsole::Warn(const BindingCall& call) {
    QPLX_LOG_WARNING_MODULE("JS", "%s", joinArguments(call));
    return call.undefined();
}

JSValueRef JSConsole::Error(const BindingCall& call) {
    QPLX_LOG_ERROR_MODULE("JS", "%s", joinArguments(call));
    return call.undefined();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
