/*
 * Puts native extensions within reach of scripts through JavaScriptCore. makeExtensionObject wraps
 * an adapter in a script object and hangs it on the global "ext" object; when a script calls one
 * of its two functions, callAdapter recovers the adapter from the object's private pointer and
 * passes the call on. That pointer links both halves: it is stored as an SPWebKitNode pointer and
 * has to be read back as that same type. init defines the class which both object creation and the
 * check in getAdapter rely on.
 */
#include "com/tessarine/service/js/ext/JSExtension.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/ScopeProfilerString.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

namespace {

using utils::JSUtilities;

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;

// The work of both script functions on their object: the object itself without arguments, else the adapter's answer
// (the object itself when it gives no value). A function taken off its object and called on another raises a
// script exception naming it.
JSValueRef callAdapter(const core::BindingCall& call, bool async) {
    const char* const function = async ? "makeCallAsync" : "makeCall";
    const SPJSExtensionAdapter adapter = JSExtension::getAdapter(call.ctx, call.self);
    if (!adapter) {
        return call.fail(std::string(function) + " called on an object that is not an extension");
    }
    // Has to come before call.string(0): without arguments there is no function name to read.
    if (call.count == 0) {
        return call.self;
    }
    // The name stays in the list handed on: for makeCall("show", 1, 2) count is 3, and the adapter
    // finds the call's own arguments from index 1.
    const std::string functionName = call.string(0);
    JSValueRef result = nullptr;
    if (async) {
        result = adapter->makeCallAsync(functionName, call.ctx, call.count, call.args, call.exception);
    } else {
        const com::tessarine::core::util::ScopeProfilerString marker("makeCall:" + functionName);
        result = adapter->makeCall(functionName, call.ctx, call.count, call.args, call.exception);
    }
    // A script null made by JSValueMakeNull is a real value and passes through; nullptr alone is
    // replaced by the object.
    return result != nullptr ? result : static_cast<JSValueRef>(call.self);
}

JSValueRef makeCall(const core::BindingCall& call) {
    return callAdapter(call, false);
}

JSValueRef makeCallAsync(const core::BindingCall& call) {
    return callAdapter(call, true);
}

} // namespace

void JSExtension::init() {
    // The all-null entry ends the table for the engine, so further functions belong above it.
    static const JSStaticFunction functions[] = {
        {"makeCall", core::bindingFunction<makeCall>, readOnly},
        {"makeCallAsync", core::bindingFunction<makeCallAsync>, readOnly},
        {nullptr, nullptr, 0},
    };
    // The node class's callbacks record the wrapper and free the private pointer; this class adds none.
    defineClass("QPLX_Extension", nullptr, functions, nullptr, nullptr, core::JSNode::JSClass()->getClassRef());
}

JSObjectRef JSExtension::makeExtensionObject(JSContextRef ctx, const std::string& name,
                                             const SPJSExtensionAdapter& adapter) {
    const JSObjectRef object = JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(adapter));
    const JSObjectRef global = JSContextGetGlobalObject(ctx);
    JSObjectRef extensions = nullptr;
    if (JSUtilities::hasProperty(ctx, global, "ext")) {
        extensions = JSUtilities::getPropertyAsObject(ctx, global, "ext");
    } else {
        extensions = JSObjectMake(ctx, nullptr, nullptr);
        JSUtilities::setPropertyAsObject(ctx, global, "ext", extensions, true);
    }
    // The new object is still answered here, although no name under "ext" leads to it.
    if (extensions == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "The global 'ext' is not an object: extension '%s' is not exposed", name);
        return object;
    }
    JSUtilities::setPropertyAsObject(ctx, extensions, name.c_str(), object, true);
    return object;
}

SPJSExtensionAdapter JSExtension::getAdapter(JSContextRef ctx, JSValueRef value) {
    const JSExtension* made = madeInstance();
    const JSClassRef extensionClass = made != nullptr ? made->classRef : nullptr;
    // The class check has to precede JSObjectGetPrivate: an object of another class may hold
    // private data of a different type, which the cast below would misread. Without a binding
    // instance there is no class to compare with, so the answer is empty too.
    if (value == nullptr || extensionClass == nullptr || !JSValueIsObjectOfClass(ctx, value, extensionClass)) {
        return SPJSExtensionAdapter();
    }
    const auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(const_cast<JSObjectRef>(value)));
    return held != nullptr ? std::dynamic_pointer_cast<JSExtensionAdapter>(*held) : SPJSExtensionAdapter();
}

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
