#ifndef COM_TESSARINE_SERVICE_JS_CORE_BINDINGCALL_H
#define COM_TESSARINE_SERVICE_JS_CORE_BINDINGCALL_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <string>

#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class BindingCall
 One call of a binding function as its body sees it: the context, the
 object it was called on, its arguments and where a script exception goes.
 Arguments are converted on demand and call no script; a position past the
 count reads as undefined. A body answers its result, or null for undefined.

 Bindings with readings of their own (GL names, a graphics context) extend
 it. Everything here is inline and allocates nothing but the strings asked
 for: the drawing calls run through it every frame.
*/
struct BindingCall {
    /*! What too few arguments raise in most functions (bare, no function name). */
    static constexpr const char* notEnoughArgumentsText = "TypeError: Not enough arguments";

    JSContextRef ctx;
    JSObjectRef self;
    size_t count;
    const JSValueRef* args;
    JSValueRef* exception;

    JSValueRef at(size_t index) const { return index < count ? args[index] : nullptr; }

    /*! A number's value, a boolean as 1 or 0, defaultValue for anything else and for a missing argument. */
    double number(size_t index, double defaultValue = 0.0) const {
        return index < count ? utils::JSUtilities::toNumberOrDefault(ctx, args[index], defaultValue) : defaultValue;
    }

    int32 integer(size_t index) const { return com::tessarine::core::numberCast<int32>(number(index)); }

    /*! The argument's truth; false when missing. */
    bool boolean(size_t index) const {
        const JSValueRef value = at(index);
        return value != nullptr && JSValueToBoolean(ctx, value);
    }

    /*! The argument's text; "undefined" when missing. */
    std::string string(size_t index) const {
        const JSValueRef value = at(index);
        return value != nullptr ? utils::JSUtilities::valueToString(ctx, value) : std::string("undefined");
    }

    /*!
     The argument's text when it is a script string and true. Otherwise it
     raises "TypeError: Not enough arguments" for a missing argument or
     "Illegal argument: The argument is not a string", and answers false.
    */
    bool requireString(size_t index, std::string& text) const {
        if (index >= count) {
            failNotEnoughArguments();
            return false;
        }
        if (args[index] == nullptr || !JSValueIsString(ctx, args[index])) {
            fail("Illegal argument: The argument is not a string");
            return false;
        }
        text = utils::JSUtilities::valueToString(ctx, args[index]);
        return true;
    }

    JSValueRef undefined() const { return JSValueMakeUndefined(ctx); }
    JSValueRef makeNull() const { return JSValueMakeNull(ctx); }
    JSValueRef makeNumber(double value) const { return JSValueMakeNumber(ctx, value); }
    JSValueRef makeBoolean(bool value) const { return JSValueMakeBoolean(ctx, value); }
    JSValueRef makeString(const std::string& text) const { return utils::JSUtilities::makeJSString(ctx, text); }

    /*! Raises the script string text (when the engine gave a place for it); answers undefined. */
    JSValueRef fail(const char* text) const {
        if (exception != nullptr) {
            *exception = utils::JSUtilities::makeJSString(ctx, text);
        }
        return undefined();
    }

    JSValueRef fail(const std::string& text) const { return fail(text.c_str()); }

    JSValueRef failNotEnoughArguments() const { return fail(notEnoughArgumentsText); }
};

/*! What a binding function's body is: it reads its call and answers its result, or null for undefined. */
typedef JSValueRef (*BindingBody)(const BindingCall& call);

/*!
 The engine's callback of a binding function: body on the call. With a
 minimum, fewer arguments raise "TypeError: Not enough arguments" and body
 does not run.
*/
template <BindingBody body, size_t minimum = 0>
JSValueRef bindingFunction(JSContextRef ctx, JSObjectRef, JSObjectRef self, size_t count, const JSValueRef args[],
                           JSValueRef* exception) {
    const BindingCall call{ctx, self, count, args, exception};
    if (count < minimum) {
        return call.failNotEnoughArguments();
    }
    const JSValueRef answer = body(call);
    return answer != nullptr ? answer : JSValueMakeUndefined(ctx);
}

/*! What a binding property's setter body is: the written value is argument 0 of its call. */
typedef void (*BindingSetterBody)(const BindingCall& call);

/*! The engine's getter of a binding property: body on a call without arguments. */
template <BindingBody body>
JSValueRef bindingGetter(JSContextRef ctx, JSObjectRef self, JSStringRef, JSValueRef* exception) {
    const JSValueRef answer = body(BindingCall{ctx, self, 0, nullptr, exception});
    return answer != nullptr ? answer : JSValueMakeUndefined(ctx);
}

/*!
 The engine's setter of a binding property: body on a call whose one
 argument is the written value. The write is always taken, so the engine
 keeps no value of its own under the property's name.
*/
template <BindingSetterBody body>
bool bindingSetter(JSContextRef ctx, JSObjectRef self, JSStringRef, JSValueRef value, JSValueRef* exception) {
    body(BindingCall{ctx, self, 1, &value, exception});
    return true;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
