/*
 * Carries the calls script makes on a geolocation object over to its native Geolocation node.
 * makeObject creates and attaches the node and stores it as the object's private data; each
 * function then finds it again through geolocationOf. The two position requests first pass their
 * arguments through callbacksOf, and reach the node only when both callbacks are objects. Problems
 * with arguments are logged and never thrown to script.
 */
#include "com/tessarine/service/js/core/JSGeolocation.h"

#include <exception>
#include <memory>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/Geolocation.h"
#include "com/tessarine/service/js/core/JSNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;

// Null when the object's node is of another type, so each caller tests the result before using it.
SPGeolocation geolocationOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<Geolocation>(JSNode::getNativeNode(ctx, object));
}

// The two callbacks as objects; false (with a WARNING naming the function) when there are fewer than two.
bool callbacksOf(JSContextRef ctx, const char* function, size_t argumentCount, const JSValueRef arguments[],
                 JSObjectRef& success, JSObjectRef& error) {
    if (argumentCount < 2) {
        QPLX_LOG_WARNING_MODULE("JS",
                                "navigator.geolocation.%s needs at least 2 arguments (success and error callbacks)",
                                function);
        return false;
    }
    // With no exception slot passed, a failed conversion just gives null: undefined or null as a
    // callback ends in the warning below. The test is for objects, not for functions.
    success = JSValueToObject(ctx, arguments[0], nullptr);
    error = JSValueToObject(ctx, arguments[1], nullptr);
    if (success == nullptr || error == nullptr) {
        QPLX_LOG_WARNING_MODULE("JS", "navigator.geolocation.%s: the callbacks must be objects", function);
        return false;
    }
    return true;
}

JSValueRef getCurrentPosition(const BindingCall& call) {
    JSObjectRef success = nullptr;
    JSObjectRef error = nullptr;
    const SPGeolocation geolocation = geolocationOf(call.ctx, call.self);
    // callbacksOf stands first in the condition, so bad arguments are logged even when there is no
    // node.
    if (callbacksOf(call.ctx, "getCurrentPosition", call.count, call.args, success, error) && geolocation) {
        geolocation->getCurrentPosition(call.ctx, success, error);
    }
    return call.undefined();
}

JSValueRef watchPosition(const BindingCall& call) {
    JSObjectRef success = nullptr;
    JSObjectRef error = nullptr;
    const SPGeolocation geolocation = geolocationOf(call.ctx, call.self);
    if (callbacksOf(call.ctx, "watchPosition", call.count, call.args, success, error) && geolocation) {
        geolocation->watchPosition(call.ctx, success, error);
    }
    // The same number is returned even when the callbacks were refused and no watch began, so
    // script cannot tell failure from it.
    return JSValueMakeNumber(call.ctx, 2);
}

// Needs no id, because watchPosition hands out the same one each time.
JSValueRef clearWatch(const BindingCall& call) {
    if (const SPGeolocation geolocation = geolocationOf(call.ctx, call.self)) {
        geolocation->clearWatch();
    }
    return call.undefined();
}

} // namespace

void JSGeolocation::init() {
    static const JSStaticFunction functions[] = {
        {"getCurrentPosition", bindingFunction<getCurrentPosition>, readOnly},
        {"watchPosition", bindingFunction<watchPosition>, readOnly},
        {"clearWatch", bindingFunction<clearWatch>, readOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("Geolocation", nullptr, functions, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSGeolocation::makeObject(JSContextRef ctx) {
    try {
        const auto geolocation = std::make_shared<Geolocation>(ctx);
        geolocation->attach();
        // Stored as an SPWebKitNode, not an SPGeolocation, because that is the type Node class
        // objects keep as private data.
        return makeObjectWithPrivate(ctx, new SPWebKitNode(geolocation));
    } catch (const std::exception& failure) {
        // The failure stops here and the caller gets null, so it must be ready for an object that
        // was not made.
        QPLX_LOG_ERROR_MODULE("JS", "navigator.geolocation could not be made: %s", failure.what());
    }
    return nullptr;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
