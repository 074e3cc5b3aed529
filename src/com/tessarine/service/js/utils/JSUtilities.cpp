/*
 * Carries values and calls between native code and JavaScriptCore's C API. Property getters and
 * setters go through readProperty and writeProperty, which hand a script exception to
 * PrintException for the log and answer false, so that the caller falls back to a default, an
 * empty text or null. CallJSFunction is the way into script: it catches C++ exceptions as well and
 * answers null on failure. callProtectedFunction adds the conversion of arguments and result
 * around it, and callProtectedFunctionAsync hands the result on through the scheduler. The string
 * conversion buffer and the font cache are kept between calls.
 */
#include "com/tessarine/service/js/utils/JSUtilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/CacheMap.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/utils/CSSStyleParser.h"
#include "com/tessarine/service/js/utils/JSValueTreeConverter.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "com/tessarine/service/js/utils/UTF8ConversionBuffer.h"
#include "platform/MainLoop.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

const uint32 fontCacheCapacity = 50;

// One buffer for the life of the process, made at first use and shared by every jsStringToString
// call, whatever context the string came from.
UTF8ConversionBuffer& conversionBuffer() {
    static UTF8ConversionBuffer buffer;
    return buffer;
}

// The tag a property access reports a script exception under. Its text is made only when there is one to
// report: property accesses run many times a frame.
struct PropertyTag {
    // The three fields point at the caller's texts without copying them, so a tag must not outlive
    // the call it was made for.
    const char* verb;
    const char* name;
    const char* kind;

    // With "Get", "width" and "int32" this gives "Get width property as int32 from object".
    std::string text() const { return std::string(verb) + " " + name + " property as " + kind + " from object"; }
};

PropertyTag getTag(const char* name, const char* kind) {
    return PropertyTag{"Get", name, kind};
}

PropertyTag setTag(const char* name, const char* kind) {
    return PropertyTag{"Set", name, kind};
}

// Reads a property, reporting a script exception under tag. A null object reads as missing.
bool readProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, const PropertyTag& tag, JSValueRef& value) {
    // An undefined value lets the typed getters take their usual path for a missing property, with
    // nothing logged.
    if (object == nullptr) {
        value = JSValueMakeUndefined(ctx);
        return true;
    }
    JSValueRef exception = nullptr;
    // The getter of a property may run script, so even a plain read can throw.
    value = JSObjectGetProperty(ctx, object, name, &exception);
    if (exception != nullptr) {
        JSUtilities::PrintException(ctx, exception, tag.text(), "", false, nullptr);
        return false;
    }
    return true;
}

bool readProperty(JSContextRef ctx, JSObjectRef object, const char* name, const PropertyTag& tag, JSValueRef& value) {
    // The temporary name lives until the end of the whole expression, so its JSStringRef stays
    // valid throughout the inner call.
    return readProperty(ctx, object, ScopedJSString(name).get(), tag, value);
}

bool writeProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, bool readOnly,
                   const PropertyTag& tag) {
    // Unlike a read, a write to a null object is an error: there is nowhere for the value to go,
    // so it is logged and refused.
    if (object == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "%s: no object", tag.text());
        return false;
    }
    JSValueRef exception = nullptr;
    JSObjectSetProperty(ctx, object, name, value, readOnly ? kJSPropertyAttributeReadOnly : kJSPropertyAttributeNone,
                        &exception);
    if (exception != nullptr) {
        JSUtilities::PrintException(ctx, exception, tag.text(), "", false, nullptr);
        return false;
    }
    return true;
}

bool writeProperty(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value, bool readOnly,
                   const PropertyTag& tag) {
    return writeProperty(ctx, object, ScopedJSString(name).get(), value, readOnly, tag);
}

// The text of a property of an exception object, or fallback when it is undefined or cannot be read. Nothing is
// reported here: the exception being reported may throw again from every getter.
std::string readExceptionText(JSContextRef ctx, JSObjectRef object, const char* name, const std::string& fallback) {
    JSValueRef exception = nullptr;
    const JSValueRef value = JSObjectGetProperty(ctx, object, ScopedJSString(name).get(), &exception);
    // Undefined has to be caught before the conversion below, which would otherwise give the text
    // "undefined" instead of the fallback.
    if (exception != nullptr || value == nullptr || JSValueIsUndefined(ctx, value)) {
        return fallback;
    }
    // The property's own toString may throw in turn; that exception is dropped too and the
    // fallback is used.
    const ScopedJSString text = ScopedJSString::adopt(JSValueToStringCopy(ctx, value, &exception));
    return exception != nullptr ? fallback : JSUtilities::jsStringToString(text.get());
}

// The message, line and source of a script exception.
void getExceptionDetails(JSContextRef ctx, JSValueRef exceptionValue, std::string& message, std::string& line,
                         std::string& file) {
    JSValueRef inner = nullptr;
    // Script may throw any value. A thrown text or number is wrapped in an object here, but null
    // and undefined have no object form: "throw null" sets inner, and the message then describes
    // that second exception while line and file stay as the caller passed them.
    const JSObjectRef exception = JSValueToObject(ctx, exceptionValue, &inner);
    if (inner != nullptr) {
        JSValueRef innerInner = nullptr;
        const ScopedJSString innerText = ScopedJSString::adopt(JSValueToStringCopy(ctx, inner, &innerInner));
        message = innerInner != nullptr ? "InnerInnerException OMG"
                                        : "InnerException: " + JSUtilities::jsStringToString(innerText.get());
        return;
    }
    // The caller's own value is the fallback, so an exception without a line leaves line as it
    // was.
    line = readExceptionText(ctx, exception, "line", line);
    // The engine names the source "sourceURL"; older engines, and scripts, may say "sourceId".
    file = readExceptionText(ctx, exception, "sourceId", readExceptionText(ctx, exception, "sourceURL", file));
    JSValueRef failure = nullptr;
    const ScopedJSString text = ScopedJSString::adopt(JSValueToStringCopy(ctx, exception, &failure));
    // When the exception's toString throws, message keeps the caller's value, which is empty when
    // PrintException asks.
    if (failure == nullptr) {
        message = JSUtilities::jsStringToString(text.get());
    }
}

} // namespace

// Only a pointer is passed on, with no length, so the text ends at its first zero byte: the three
// bytes "a", zero, "b" become the string "a". makeJSStringWithZeros keeps all three.
JSValueRef JSUtilities::makeJSString(JSContextRef ctx, const std::string& text) {
    return JSValueMakeString(ctx, ScopedJSString(text.c_str()).get());
}

// Takes the length explicitly and decodes with decodeUTF8AsUTF16, so zero bytes survive and so do
// lone surrogates written with LoneSurrogates::Kept: the bytes ED A0 80 become the single unit
// D800 again. Malformed bytes become U+FFFD rather than failing the call.
JSValueRef JSUtilities::makeJSStringWithZeros(JSContextRef ctx, const char* bytes, size_t length) {
    const std::vector<JSChar> characters = decodeUTF8AsUTF16(bytes, length);
    const ScopedJSString made = ScopedJSString::adopt(JSStringCreateWithCharacters(characters.data(), characters.size()));
    return JSValueMakeString(ctx, made.get());
}

// Uses the application's string utilities when they exist. Without them it lowers byte by byte
// under the current C locale, which does not handle characters of several UTF-8 bytes.
std::string JSUtilities::toLowerCase(const std::string& text) {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application && application->getStringUtils()) {
        return application->getStringUtils()->toLowerCase(text);
    }
    std::string lowered = text;
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // from 0x80 up would be where char is signed.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string JSUtilities::jsStringToString(JSStringRef string, LoneSurrogates surrogates) {
    return conversionBuffer().convert(string, surrogates);
}

// Converts as script's String() mostly would: undefined gives "undefined" and null gives "null".
// Only a null JSValueRef or a conversion that throws gives the empty text. An object's toString
// may run script here.
std::string JSUtilities::valueToString(JSContextRef ctx, JSValueRef value, LoneSurrogates surrogates) {
    if (value == nullptr) {
        return std::string();
    }
    JSValueRef exception = nullptr;
    // JSValueToStringCopy gives the caller a string it must release, hence adopt rather than the
    // constructor that makes a string from text.
    const ScopedJSString text = ScopedJSString::adopt(JSValueToStringCopy(ctx, value, &exception));
    if (exception != nullptr) {
        PrintException(ctx, exception, "Convert value to string", "", false, nullptr);
        return std::string();
    }
    return jsStringToString(text.get(), surrogates);
}

// A primitive comes back wrapped, the number 5 as a Number object, so a non-null answer does not
// mean that the value was an object. Script null and undefined cannot be converted: they are
// logged and give a null pointer.
JSObjectRef JSUtilities::valueToObject(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr) {
        return nullptr;
    }
    JSValueRef exception = nullptr;
    const JSObjectRef object = JSValueToObject(ctx, value, &exception);
    if (exception != nullptr) {
        PrintException(ctx, exception, "Convert value to object", "", false, nullptr);
        return nullptr;
    }
    return object;
}

// Only numbers and booleans are converted: true gives 1.0, while the text "12" and an object with
// a valueOf both give defaultValue. That keeps script from running here, so there is no exception
// to report. NaN is a number and is returned as it is.
double JSUtilities::toNumberOrDefault(JSContextRef ctx, JSValueRef value, double defaultValue) {
    if (value == nullptr) {
        return defaultValue;
    }
    switch (JSValueGetType(ctx, value)) {
    case kJSTypeNumber:
        // A number converts without running any script.
        return JSValueToNumber(ctx, value, nullptr);
    case kJSTypeBoolean:
        return JSValueToBoolean(ctx, value) ? 1.0 : 0.0;
    default:
        return defaultValue;
    }
}

// Inherited properties count, and so does a property whose value is undefined, which the getters
// with defaults treat as missing.
bool JSUtilities::hasProperty(JSContextRef ctx, JSObjectRef object, const char* name) {
    return object != nullptr && JSObjectHasProperty(ctx, object, ScopedJSString(name).get());
}

namespace {

const char* const notEnoughArguments = "TypeError: Not enough arguments";

} // namespace

// Refuses a bad argument by throwing a C++ exception, unlike the logging helpers around it, so the
// caller must catch it before it can reach the engine's frames. With one argument, index 1 already
// fails. The answer is never null.
JSObjectRef JSUtilities::ArgToObjectCheckType(JSContextRef ctx, size_t argumentCount, const JSValueRef arguments[],
                                              size_t index) {
    if (index >= argumentCount) {
        throw com::tessarine::core::IllegalArgumentException(notEnoughArguments);
    }
    const JSValueRef argument = arguments[index];
    if (argument == nullptr || !JSValueIsObject(ctx, argument)) {
        throw com::tessarine::core::IllegalArgumentException("Illegal argument: The argument is not an Object");
    }
    // The argument is known to be an object by now, so the conversion has nothing to wrap and no
    // exception is asked for.
    const JSObjectRef object = JSValueToObject(ctx, argument, nullptr);
    if (object == nullptr) {
        throw com::tessarine::core::IllegalArgumentException("Illegal argument: The argument is a null object");
    }
    return object;
}

// Typed arrays count as arrays, and so does a bare ArrayBuffer, which has a type of its own in
// that enumeration. A plain object that merely has a length does not.
bool JSUtilities::isArray(JSContextRef ctx, JSValueRef value) {
    if (value == nullptr || !JSValueIsObject(ctx, value)) {
        return false;
    }
    JSValueRef exception = nullptr;
    // The typed array test runs only when the value is no ordinary array, and an exception from it
    // means no; it is not logged.
    return JSValueIsArray(ctx, value) ||
           (JSValueGetTypedArrayType(ctx, value, &exception) != kJSTypedArrayTypeNone && exception == nullptr);
}

std::string JSUtilities::getPropertyAsString(JSContextRef ctx, JSObjectRef object, const char* name) {
    JSValueRef value = nullptr;
    if (!readProperty(ctx, object, name, getTag(name, "string"), value)) {
        return std::string();
    }
    // A missing property, or a null object, arrives here as undefined and so gives the text
    // "undefined". Where that is unwanted, getPropertyAsStringWithDefault tells the case apart.
    return valueToString(ctx, value);
}

std::string JSUtilities::getPropertyAsStringWithDefault(JSContextRef ctx, JSObjectRef object, const char* name,
                                                        const std::string& defaultValue) {
    JSValueRef value = nullptr;
    if (!readProperty(ctx, object, name, getTag(name, "string"), value)) {
        // A getter that throws gives the empty text, not defaultValue; the default stands only for
        // undefined.
        return std::string();
    }
    // Script null is not undefined, so a property holding it gives "null".
    return JSValueIsUndefined(ctx, value) ? defaultValue : valueToString(ctx, value);
}

bool JSUtilities::getPropertyAsBool(JSContextRef ctx, JSObjectRef object, const char* name, bool defaultValue) {
    JSValueRef value = nullptr;
    // Only a real boolean is taken: 1, "true" or an object gives defaultValue, with no truthiness
    // applied.
    if (!readProperty(ctx, object, name, getTag(name, "bool"), value) || !JSValueIsBoolean(ctx, value)) {
        return defaultValue;
    }
    return JSValueToBoolean(ctx, value);
}

// Drops the fraction toward zero and holds the result to the int32 range: 3.9 gives 3, -3.9 gives
// -3 and 3000000000 gives 2147483647. The range tests must come before the cast, since casting a
// double that does not fit is undefined behaviour in C++; NaN needs its own test because it
// compares false with both limits.
int32 JSUtilities::truncateToInt32(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    if (number <= static_cast<double>(std::numeric_limits<int32>::min())) {
        return std::numeric_limits<int32>::min();
    }
    if (number >= static_cast<double>(std::numeric_limits<int32>::max())) {
        return std::numeric_limits<int32>::max();
    }
    return static_cast<int32>(number);
}

int32 JSUtilities::getPropertyAsInt32(JSContextRef ctx, JSObjectRef object, const char* name, int32 defaultValue) {
    JSValueRef value = nullptr;
    // NaN passes this test as a number, so a property holding it reads as 0, not as defaultValue.
    if (!readProperty(ctx, object, name, getTag(name, "int32"), value) || !JSValueIsNumber(ctx, value)) {
        return defaultValue;
    }
    return truncateToInt32(toNumberOrDefault(ctx, value, defaultValue));
}

double JSUtilities::getPropertyAsDouble(JSContextRef ctx, JSObjectRef object, const char* name, double defaultValue) {
    JSValueRef value = nullptr;
    // Numeric texts such as "1.5" are not parsed and give defaultValue; NaN and the infinities are
    // numbers and are returned unchanged.
    if (!readProperty(ctx, object, name, getTag(name, "double"), value) || !JSValueIsNumber(ctx, value)) {
        return defaultValue;
    }
    return toNumberOrDefault(ctx, value, defaultValue);
}

JSObjectRef JSUtilities::getPropertyAsObject(JSContextRef ctx, JSObjectRef object, const char* name) {
    const PropertyTag tag = getTag(name, "JSObject");
    JSValueRef value = nullptr;
    if (!readProperty(ctx, object, name, tag, value)) {
        return nullptr;
    }
    JSValueRef exception = nullptr;
    // A missing property is undefined, which has no object form, so the conversion throws: the
    // caller gets null and the log gets an entry. A primitive value comes back wrapped in an
    // object.
    const JSObjectRef result = JSValueToObject(ctx, value, &exception);
    if (exception != nullptr) {
        PrintException(ctx, exception, tag.text(), "", false, nullptr);
        return nullptr;
    }
    return result;
}

JSValueRef JSUtilities::getPropertyAsValue(JSContextRef ctx, JSObjectRef object, const char* name) {
    JSValueRef value = nullptr;
    // A null pointer means that the read threw; a property that is merely missing gives script's
    // undefined, which is not null. Callers can tell the two apart.
    return readProperty(ctx, object, name, getTag(name, "JSValue"), value) ? value : nullptr;
}

JSValueRef JSUtilities::getPropertyAsValue(JSContextRef ctx, JSObjectRef object, const PropertyName& name) {
    JSValueRef value = nullptr;
    // The name already comes as a JSStringRef, so no string is made here for the lookup; its text
    // serves only the tag.
    return readProperty(ctx, object, name.get(), getTag(name.getText(), "JSValue"), value) ? value : nullptr;
}

// The setters differ only in how they make the script value and in the kind named by the tag.
// writeProperty does the storing, and its false, for a null object or a throwing setter, reaches
// the caller.
bool JSUtilities::setPropertyAsString(JSContextRef ctx, JSObjectRef object, const char* name, const std::string& text,
                                      bool readOnly) {
    return writeProperty(ctx, object, name, makeJSString(ctx, text), readOnly, setTag(name, "string"));
}

bool JSUtilities::setPropertyAsBool(JSContextRef ctx, JSObjectRef object, const char* name, bool value,
                                    bool readOnly) {
    return writeProperty(ctx, object, name, JSValueMakeBoolean(ctx, value), readOnly, setTag(name, "bool"));
}

bool JSUtilities::setPropertyAsObject(JSContextRef ctx, JSObjectRef object, const char* name, JSObjectRef value,
                                      bool readOnly) {
    return writeProperty(ctx, object, name, value, readOnly, setTag(name, "JSObject"));
}

bool JSUtilities::setPropertyAsObject(JSContextRef ctx, JSObjectRef object, const PropertyName& name, JSObjectRef value,
                                      bool readOnly) {
    return writeProperty(ctx, object, name.get(), value, readOnly, setTag(name.getText(), "JSObject"));
}

bool JSUtilities::setPropertyAsValue(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value,
                                     bool readOnly) {
    return writeProperty(ctx, object, name, value, readOnly, setTag(name, "JSValue"));
}

// Appends to values without clearing it. The length is read once, before the loop, so elements
// added by a getter meanwhile are not visited. A missing or non-numeric length reads as 0 and
// appends nothing.
void JSUtilities::arrayToVector(JSContextRef ctx, JSObjectRef object, std::vector<JSValueRef>& values) {
    const int32 length = getPropertyAsInt32(ctx, object, "length", 0);
    for (int32 index = 0; index < length; ++index) {
        JSValueRef exception = nullptr;
        const JSValueRef element = JSObjectGetPropertyAtIndex(ctx, object, static_cast<unsigned>(index), &exception);
        if (exception != nullptr) {
            PrintException(ctx, exception, "Get " + std::to_string(index) + " index from JSArray", "", false, nullptr);
            // An element that throws is left out, not replaced, so later ones move up: of three
            // elements with the second failing, values gains the first and third. Positions in
            // values need not match script indexes.
            continue;
        }
        values.push_back(element);
    }
}

JSObjectRef JSUtilities::createJSArrayFromVector(JSContextRef ctx, const std::vector<JSValueRef>& values) {
    JSValueRef exception = nullptr;
    // A count of 0 makes an empty array; the null pointer then stands for no elements.
    const JSObjectRef array = JSObjectMakeArray(ctx, values.size(), values.empty() ? nullptr : values.data(), &exception);
    if (exception != nullptr) {
        PrintException(ctx, exception, "Create JS Array From Vector", "", false, nullptr);
        return nullptr;
    }
    return array;
}

JSObjectRef JSUtilities::createJSArrayFromStrings(JSContextRef ctx, const std::vector<std::string>& texts) {
    std::vector<JSValueRef> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) {
        values.push_back(makeJSString(ctx, text));
    }
    return createJSArrayFromVector(ctx, values);
}

JSValueRef JSUtilities::objectToJSValue(const com::tessarine::core::SPObject& object, JSContextRef ctx) {
    return JSValueTreeConverter::toScript(object, ctx);
}

// Always makes a plain object: without an error it has neither message nor code, so script should
// test for those and not for the object.
JSObjectRef JSUtilities::makeErrorObject(JSContextRef ctx, const com::tessarine::core::SPError& error) {
    const JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
    if (error) {
        setPropertyAsString(ctx, object, "message", error->getMessage(), false);
        // The code is written as an unsigned number, so a code of -1 would read as 4294967295 in
        // script.
        setPropertyAsValue(ctx, object, "code", JSValueMakeNumber(ctx, static_cast<uint32>(error->getCode())), false);
    }
    return object;
}

com::tessarine::core::SPObject JSUtilities::jsValueToObject(JSContextRef ctx, JSValueRef value) {
    return JSValueTreeConverter::toCore(ctx, value);
}

// Calls the function in the global context with no this object, so the engine uses the global
// object. A script exception is logged by CallJSFunction and does not reach the caller.
com::tessarine::core::SPObject JSUtilities::callProtectedFunction(const com::tessarine::core::Function::Arguments& arguments,
                                                  const SPJSProtectedObject& function) {
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    // This must come before getObject is used: a function whose context has ended cannot be called
    // any more, so the call is logged and answered with an empty object.
    if (!function || !function->isAlive()) {
        QPLX_LOG_ERROR_MODULE("JS", "The script function's context has ended; it is not called");
        return com::tessarine::core::SPObject();
    }
    std::vector<JSValueRef> values;
    values.reserve(arguments.size());
    for (const com::tessarine::core::SPObject& argument : arguments) {
        values.push_back(objectToJSValue(argument, ctx));
    }
    const JSValueRef result = CallJSFunction(ctx, function->getObject(), nullptr, values.size(),
                                             values.empty() ? nullptr : values.data(), "SPFunction");
    // A failed call gives a null result, which goes to the converter like any other.
    return jsValueToObject(ctx, result);
}

// Only the delivery is asynchronous: the script runs to its end before this returns, and
// completion is then queued with a delay of 0. Without a scheduler completion is not called at
// all.
void JSUtilities::callProtectedFunctionAsync(const com::tessarine::core::Function::Arguments& arguments,
                                             const com::tessarine::core::Function::AsyncFunctionCallback& completion,
                                             const SPJSProtectedObject& function) {
    const com::tessarine::core::SPObject result = callProtectedFunction(arguments, function);
    // Tested after the call, so a function with nobody waiting for its result still runs.
    if (completion.empty()) {
        return;
    }
    const com::tessarine::core::framework::SPApplication application = com::tessarine::core::framework::Application::getInstance();
    if (!application || !application->getScheduler()) {
        QPLX_LOG_ERROR_MODULE("JS", "No scheduler to deliver a script function's result");
        return;
    }
    // The lambda holds its own copies of completion and result, since the caller's references may
    // be gone when it runs. The error is always empty: a script exception shows only in the log.
    application->getScheduler()->callFunctionAfterDelay([completion, result] { completion(result, com::tessarine::core::SPError()); },
                                                        0);
}

JSValueRef JSUtilities::CallJSFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject,
                                       size_t argumentCount, const JSValueRef arguments[], const std::string& tag) {
    // The pointer stays valid because the call below returns before tag can go.
    return CallJSFunction(ctx, function, thisObject, argumentCount, arguments, tag.c_str());
}

// Answers null for a missing function, a script exception and a native exception alike; a function
// that returns nothing gives undefined instead, so null always means failure. tag must not be
// null, since it is made into a string when the script throws. The exception handlers keep C++
// exceptions from passing to the caller.
JSValueRef JSUtilities::CallJSFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject,
                                       size_t argumentCount, const JSValueRef arguments[], const char* tag) {
    if (function == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No function to call. Tag: %s", tag);
        return nullptr;
    }
    try {
        // Told to whoever watches the main thread: a script that never returns is named by its tag.
        const platform::MainLoop::Activity activity(platform::MainLoop::getMain(), "a script", tag);
        // Both guards last until the try block is left, by return or by exception, and this one
        // ends before the activity. PrintException below therefore still runs within them.
        const WebKitContext::ScriptEntry entry;
        JSValueRef exception = nullptr;
        const JSValueRef result = JSObjectCallAsFunction(ctx, function, thisObject, argumentCount, arguments, &exception);
        if (exception != nullptr) {
            PrintException(ctx, exception, tag, "", false, nullptr);
            return nullptr;
        }
        return result;
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception calling JSFunction. Cause: %s Tag: %s", exception.what(), tag);
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception calling JSFunction. Cause: Unknown Tag: %s", tag);
    }
    return nullptr;
}

// Logs a script exception with where it happened. file names the source only if the exception
// names none itself. The calls from the helpers here pass false for notifyWindow, so the failures
// they meet are logged without waking the page's listeners.
void JSUtilities::PrintException(JSContextRef ctx, JSValueRef exception, const std::string& tag,
                                 const std::string& file, bool notifyWindow, com::tessarine::core::SPError* error) {
    // Without an exception nothing is logged, and error is left untouched.
    if (exception == nullptr) {
        return;
    }
    std::string message;
    std::string line;
    std::string source = file;
    getExceptionDetails(ctx, exception, message, line, source);
    std::string location;
    if (!line.empty()) {
        location += "Line: " + line;
    }
    if (!source.empty()) {
        location += " File: '" + source + "'";
    }
    if (!tag.empty()) {
        location += " Tag: '" + tag + "'";
    }
    if (!location.empty()) {
        location = " (" + location + ")";
    }
    if (error != nullptr) {
        *error = std::make_shared<com::tessarine::core::Error>(0, location, com::tessarine::core::SPObject());
    }
    QPLX_LOG_ERROR_MODULE("JS", "JavaScript Exception%s: %s", location, message);
    if (notifyWindow) {
        // The page's "error" listeners and its onerror handler hear of it; their own failures are only logged.
        const SPWebKitNode window = WebKitContext::getInstance()->getWindowNode();
        if (window) {
            // Listeners get the thrown value itself first, then source and line, both as strings;
            // either may be empty.
            const JSValueRef arguments[] = {exception, makeJSString(ctx, source), makeJSString(ctx, line)};
            window->notifyEventListeners("error", 3, arguments);
        }
    }
}

// The cache is keyed by the exact text, so two spellings of the same font, differing in a blank
// for instance, are parsed and kept separately.
com::tessarine::core::SPFont JSUtilities::getCachedFont(const std::string& text) {
    static com::tessarine::core::util::CacheMap<std::string, com::tessarine::core::SPFont> cache(fontCacheCapacity);
    com::tessarine::core::SPFont font;
    if (cache.find(text, font)) {
        return font;
    }
    font = com::tessarine::core::Font::parse(text, com::tessarine::core::SPFont());
    // Only a font that parsed is kept. A text that does not parse is tried again at each call and
    // gives an empty font each time.
    if (font) {
        cache.add(text, font);
    }
    return font;
}

JSUtilities::StyleMap JSUtilities::parseStyle(const std::string& text) {
    return CSSStyleParser::parseStyle(text);
}

JSUtilities::SPTransformationMatrix JSUtilities::parseTransform(const StyleMap& style, float32 width, float32 height) {
    return CSSStyleParser::parseTransform(style, width, height);
}

// The value goes through its text, so a null or throwing value reaches parseColor as the empty
// text and undefined as "undefined"; the answer is parseColor's own.
bool JSUtilities::valueToColor(JSContextRef ctx, JSValueRef value, com::tessarine::core::Color4<unsigned char>& color) {
    return color.parseColor(valueToString(ctx, value));
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
