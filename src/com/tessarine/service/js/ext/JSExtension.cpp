#include "com/tessarine/service/js/ext/JSExtension.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/ScopeProfilerString.h"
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

// The work of both script functions on thisObject: the object itself without arguments, else the adapter's answer
// (the object itself when it gives no value). A function taken off its object and called on another raises a
// script exception naming it.
JSValueRef callAdapter(bool async, JSContextRef ctx, JSObjectRef thisObject, size_t argumentCount,
                       const JSValueRef arguments[], JSValueRef* exception) {
    const char* const function = async ? "makeCallAsync" : "makeCall";
    const SPJSExtensionAdapter adapter = JSExtension::getAdapter(ctx, thisObject);
    if (!adapter) {
        if (exception != nullptr) {
            *exception =
                JSUtilities::makeJSString(ctx, std::string(function) + " called on an object that is not an extension");
        }
        return JSValueMakeUndefined(ctx);
    }
    if (argumentCount == 0) {
        return thisObject;
    }
    const std::string functionName = JSUtilities::valueToString(ctx, arguments[0]);
    JSValueRef result = nullptr;
    if (async) {
        result = adapter->makeCallAsync(functionName, ctx, argumentCount, arguments, exception);
    } else {
        const com::tessarine::core::util::ScopeProfilerString marker("makeCall:" + functionName);
        result = adapter->makeCall(functionName, ctx, argumentCount, arguments, exception);
    }
    return result != nullptr ? result : static_cast<JSValueRef>(thisObject);
}

JSValueRef makeCall(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                    const JSValueRef arguments[], JSValueRef* exception) {
    return callAdapter(false, ctx, thisObject, argumentCount, arguments, exception);
}

JSValueRef makeCallAsync(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                         const JSValueRef arguments[], JSValueRef* exception) {
    return callAdapter(true, ctx, thisObject, argumentCount, arguments, exception);
}

} // namespace

void JSExtension::init() {
    static const JSStaticFunction functions[] = {
        {"makeCall", makeCall, readOnly},
        {"makeCallAsync", makeCallAsync, readOnly},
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
