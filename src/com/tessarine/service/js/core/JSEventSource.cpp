/*
 * Gives scripts an EventSource constructor over the native EventSourceObject. construct reads the
 * arguments, makes and starts the source, and wraps it in an object whose private data is a shared
 * pointer to it. The getters and close find the source again through JSNode, and the handler
 * properties use JSNode's own accessors, so the source has to be a node and the class a child of
 * Node.
 */
#include "com/tessarine/service/js/core/JSEventSource.h"

#include <exception>
#include <memory>

#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/EventSourceObject.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

const JSPropertyAttributes none = kJSPropertyAttributeNone;

// Empty for an object without an event source behind it; the getters then answer an empty URL,
// false and CLOSED, and close does nothing.
SPEventSourceObject sourceOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<EventSourceObject>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getURL(const BindingCall& call) {
    const SPEventSourceObject source = sourceOf(call.ctx, call.self);
    return call.makeString(source ? source->getURL() : std::string());
}

JSValueRef getWithCredentials(const BindingCall& call) {
    const SPEventSourceObject source = sourceOf(call.ctx, call.self);
    return call.makeBoolean(source && source->getWithCredentials());
}

JSValueRef getReadyState(const BindingCall& call) {
    const SPEventSourceObject source = sourceOf(call.ctx, call.self);
    return call.makeNumber(source ? source->getReadyState() : static_cast<uint32>(EventSourceObject::CLOSED));
}

JSValueRef close(const BindingCall& call) {
    if (const SPEventSourceObject source = sourceOf(call.ctx, call.self)) {
        source->close();
    }
    return call.undefined();
}

JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t argumentCount, const JSValueRef arguments[],
                      JSValueRef* exception) {
    // There is no object yet, so self is null; the call serves only to read arguments and report
    // failures.
    const BindingCall call{ctx, nullptr, argumentCount, arguments, exception};
    if (call.count == 0) {
        call.failNotEnoughArguments();
        return nullptr;
    }
    // Failures below become script exceptions through call.fail, since a C++ exception must not
    // pass through JavaScriptCore's C interface.
    try {
        const std::string url = WebKitContext::getInstance()->resolveResourcePath(call.string(0));
        bool withCredentials = false;
        // A second argument that is not an object is ignored, so passing plain true leaves
        // withCredentials false.
        if (call.count > 1 && JSValueIsObject(ctx, call.args[1])) {
            const JSObjectRef options = JSValueToObject(ctx, call.args[1], nullptr);
            withCredentials = JSUtilities::getPropertyAsBool(ctx, options, "withCredentials", false);
        }
        const auto source = std::make_shared<EventSourceObject>(url, withCredentials);
        source->start();
        JSEventSource* binding = JSEventSource::JSClass();
        // The wrapper gets its own share of the source, which therefore outlives the local
        // pointer.
        const JSObjectRef object = binding->makeObjectWithPrivate(ctx, new SPWebKitNode(source));
        binding->applyConstants(ctx, object);
        return object;
    } catch (const std::exception& failure) {
        call.fail(failure.what());
    }
    return nullptr;
}

} // namespace

JSEventSource::JSEventSource() : JSBindingClass("EventSource", {"CONNECTING", "OPEN", "CLOSED"}, construct) {
}

void JSEventSource::init() {
    static const JSStaticValue values[] = {
        {"url", bindingGetter<getURL>, nullptr, none},
        {"withCredentials", bindingGetter<getWithCredentials>, nullptr, none},
        {"readyState", bindingGetter<getReadyState>, nullptr, none},
        {"onopen", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onmessage", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onerror", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"close", bindingFunction<close>, none},
        {nullptr, nullptr, 0},
    };
    // No callbacks of its own are passed: those of the Node class, which must already be defined,
    // also run for its child classes.
    defineClass("EventSource", values, functions, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
