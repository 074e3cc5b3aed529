/*
 * Lets script call a native function: makeObjectWithFunction puts a heap copy of the SPFunction in
 * a new object's private data, callAsFunction borrows it for each call, and finalize deletes it
 * once the engine collects the object.
 */
#include "com/tessarine/service/js/core/JSFunctionWrapper.h"

#include <exception>
#include <vector>

#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSObjectRef JSFunctionWrapper::makeObjectWithFunction(JSContextRef ctx,
                                                      const com::tessarine::core::SPFunction& function) {
    return JSClass()->makeObjectWithPrivate(ctx, new com::tessarine::core::SPFunction(function));
}

void JSFunctionWrapper::init() {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "JSFunctionWrapper";
    // This hook is what makes the objects callable like script functions.
    definition.callAsFunction = callAsFunction;
    definition.finalize = finalize;
    classRef = createClass(definition);
}

JSValueRef JSFunctionWrapper::callAsFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef, size_t argumentCount,
                                             const JSValueRef arguments[], JSValueRef* exception) {
    using utils::JSUtilities;
    const auto* held = static_cast<com::tessarine::core::SPFunction*>(JSObjectGetPrivate(function));
    // Nothing may unwind through the engine's frames: every native failure becomes a script exception.
    try {
        // The arguments are converted inside the try as well, so a conversion that throws is also
        // reported to script.
        com::tessarine::core::Function::Arguments values;
        values.reserve(argumentCount);
        for (size_t i = 0; i < argumentCount; ++i) {
            values.push_back(JSUtilities::jsValueToObject(ctx, arguments[i]));
        }
        // Tested after the conversion, so a failing argument is reported before a missing
        // function.
        if (held == nullptr || !*held) {
            *exception = JSUtilities::makeJSString(ctx, "No function");
            return JSValueMakeNull(ctx);
        }
        return JSUtilities::objectToJSValue((*held)->invokeSync(values), ctx);
    } catch (const std::exception& failure) {
        *exception = JSUtilities::makeJSString(ctx, failure.what());
    } catch (...) {
        *exception = JSUtilities::makeJSString(ctx, "Unknown");
    }
    // Reached only after a catch has filled in the exception.
    return JSValueMakeNull(ctx);
}

void JSFunctionWrapper::finalize(JSObjectRef object) {
    delete static_cast<com::tessarine::core::SPFunction*>(JSObjectGetPrivate(object));
    // With the slot cleared, a later read finds null, which callAsFunction answers with "No
    // function", rather than a deleted pointer.
    JSObjectSetPrivate(object, nullptr);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
