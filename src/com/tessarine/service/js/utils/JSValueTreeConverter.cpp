/*
 * Converts whole value trees in both directions between script values and core values. toCore and
 * toScript each build a converter for one call and hand the root to coreValue or scriptValue,
 * which return plain values at once and recurse through containers. They share path, the
 * containers open between the root and the value being converted; a PathStep puts a container on
 * it and takes it off again, also when an exception unwinds. A container met twice on path, or one
 * too deep, ends the whole conversion, while a script exception on reading one element or property
 * only leaves that item empty.
 */
#include "com/tessarine/service/js/utils/JSValueTreeConverter.h"

#include <algorithm>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/JSTypedArrayWrapper.h"
#include "com/tessarine/service/js/core/JSFunctionWrapper.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/JSValueWrapper.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

namespace {

// Keeps a container on the converter's path for one scope.
template <typename Converter> class PathStep {
public:
    // The container is entered in the constructor body: when enter throws, no PathStep exists, so
    // its destructor does not run and leave cannot pop an entry that was never pushed.
    PathStep(Converter& converter, const void* container, void (Converter::*enter)(const void*),
             void (Converter::*leave)())
        : converter(converter), leave(leave) {
        (converter.*enter)(container);
    }
    ~PathStep() { (converter.*leave)(); }
    // A copy would call leave a second time and take the parent container off the path.
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    Converter& converter;
    void (Converter::*leave)();
};

} // namespace

JSValueTreeConverter::JSValueTreeConverter(JSContextRef ctx) : ctx(ctx) {}

com::tessarine::core::SPObject JSValueTreeConverter::toCore(JSContextRef ctx, JSValueRef value) {
    // A converter per call starts with an empty path, so a conversion begun while another is still
    // running does not trip over the other's containers.
    JSValueTreeConverter converter(ctx);
    return converter.coreValue(value);
}

JSValueRef JSValueTreeConverter::toScript(const com::tessarine::core::SPObject& object, JSContextRef ctx) {
    JSValueTreeConverter converter(ctx);
    return converter.scriptValue(object);
}

// Tests before it pushes, so a throw leaves path as it was. Only open containers count: for a list
// a holding b twice, path goes [a], [a, b], [a], [a, b] and both convert, while a list b holding
// itself finds b on [b] and throws.
void JSValueTreeConverter::enter(const void* container) {
    if (std::find(path.begin(), path.end(), container) != path.end()) {
        QPLX_THROW(com::tessarine::core::IllegalArgumentException, "A value that contains itself cannot be converted");
    }
    // With the limit of 64 that JSUtilities.h gives, the 64th container enters at size 63 and the
    // 65th throws at size 64. Plain values and functions are not entered, so those inside the 64th
    // container still convert.
    if (path.size() >= MAX_DEPTH) {
        QPLX_THROW(com::tessarine::core::IllegalArgumentException,
                   "A value nested deeper than " + std::to_string(MAX_DEPTH) + " levels cannot be converted");
    }
    path.push_back(container);
}

void JSValueTreeConverter::leave() {
    // Pops the last entry without comparing it, which is right only because steps are scoped
    // locals and end in the reverse order of their entry.
    path.pop_back();
}

com::tessarine::core::SPObject JSValueTreeConverter::coreValue(JSValueRef value) {
    // getPropertyAsValue answers a null reference after a script exception, so a property whose
    // getter throws arrives here and becomes empty.
    if (value == nullptr) {
        return com::tessarine::core::SPObject();
    }
    switch (JSValueGetType(ctx, value)) {
    case kJSTypeString:
        return com::tessarine::core::String::New(JSUtilities::valueToString(ctx, value));
    case kJSTypeBoolean:
        return com::tessarine::core::Boolean::New(JSValueToBoolean(ctx, value));
    case kJSTypeNumber:
        return com::tessarine::core::Float64::New(JSUtilities::toNumberOrDefault(ctx, value, 0));
    case kJSTypeObject:
        break;
    default: // null, undefined, symbols and what else has no core form
        // The difference between undefined and null is lost here: undefined taken to core and back
        // comes out as null.
        return com::tessarine::core::SPObject();
    }
    const JSObjectRef object = JSValueToObject(ctx, value, nullptr);
    if (object == nullptr) {
        return com::tessarine::core::SPObject();
    }
    // Arrays and functions are objects too, so both tests must come before the dictionary
    // fallback, which would reduce them to their enumerable properties.
    if (JSUtilities::isArray(ctx, object)) {
        return coreArray(object);
    }
    if (JSObjectIsFunction(ctx, object)) {
        // Both lambdas below share this holder, so the script function stays held until the last
        // copy of either is gone.
        const SPJSProtectedObject holder = std::make_shared<JSProtectedObject>(ctx, object);
        return std::make_shared<com::tessarine::core::Function>(
            [holder](const com::tessarine::core::Function::Arguments& arguments) {
                return JSUtilities::callProtectedFunction(arguments, holder);
            },
            [holder](const com::tessarine::core::Function::Arguments& arguments,
                     const com::tessarine::core::Function::AsyncFunctionCallback& completion) {
                JSUtilities::callProtectedFunctionAsync(arguments, completion, holder);
            });
    }
    return coreDictionary(object);
}

com::tessarine::core::SPObject JSValueTreeConverter::coreArray(JSObjectRef object) {
    PathStep<JSValueTreeConverter> step(*this, object, &JSValueTreeConverter::enter, &JSValueTreeConverter::leave);
    const int32 length = JSUtilities::getPropertyAsInt32(ctx, object, "length", 0);
    const com::tessarine::core::SPArray array = com::tessarine::core::Array::New();
    for (int32 index = 0; index < length; ++index) {
        JSValueRef exception = nullptr;
        const JSValueRef element = JSObjectGetPropertyAtIndex(ctx, object, static_cast<unsigned>(index), &exception);
        // An element whose read throws is added as empty, not skipped, so that later ones keep
        // their index: when element 1 of three throws, element 2 is still third.
        array->add(exception != nullptr ? com::tessarine::core::SPObject() : coreValue(element));
    }
    return array;
}

com::tessarine::core::SPObject JSValueTreeConverter::coreDictionary(JSObjectRef object) {
    PathStep<JSValueTreeConverter> step(*this, object, &JSValueTreeConverter::enter, &JSValueTreeConverter::leave);
    const com::tessarine::core::SPDictionary dictionary = com::tessarine::core::Dictionary::New();
    // The names are fixed before the loop, so getters run by the reads below cannot change which
    // names are visited; one removed meanwhile reads as undefined and converts to empty.
    const JSPropertyNameArrayRef names = JSObjectCopyPropertyNames(ctx, object);
    const size_t count = JSPropertyNameArrayGetCount(names);
    // The copied name array must be released by hand, and coreValue can throw from any nested
    // level, so both ways out release it.
    try {
        for (size_t i = 0; i < count; ++i) {
            const std::string name = JSUtilities::jsStringToString(JSPropertyNameArrayGetNameAtIndex(names, i));
            dictionary->put(name, coreValue(JSUtilities::getPropertyAsValue(ctx, object, name.c_str())));
        }
    } catch (...) {
        JSPropertyNameArrayRelease(names);
        throw;
    }
    JSPropertyNameArrayRelease(names);
    return dictionary;
}

// The casts are tried in order and the first match wins. An empty pointer gives script null, but
// an object of no known type gives undefined.
JSValueRef JSValueTreeConverter::scriptValue(const com::tessarine::core::SPObject& object) {
    if (!object) {
        return JSValueMakeNull(ctx);
    }
    if (const com::tessarine::core::SPBoolean boolean = std::dynamic_pointer_cast<com::tessarine::core::Boolean>(object)) {
        return JSValueMakeBoolean(ctx, boolean->boolValue());
    }
    if (const com::tessarine::core::SPNumber number = std::dynamic_pointer_cast<com::tessarine::core::Number>(object)) {
        return JSValueMakeNumber(ctx, number->float64Value());
    }
    if (const com::tessarine::core::SPString string = std::dynamic_pointer_cast<com::tessarine::core::String>(object)) {
        return JSUtilities::makeJSString(ctx, string->getText());
    }
    if (const com::tessarine::core::SPArray array = std::dynamic_pointer_cast<com::tessarine::core::Array>(object)) {
        PathStep<JSValueTreeConverter> step(*this, array.get(), &JSValueTreeConverter::enter,
                                            &JSValueTreeConverter::leave);
        std::vector<JSValueRef> values;
        values.reserve(array->size());
        for (const com::tessarine::core::SPObject& element : *array) {
            values.push_back(scriptValue(element));
        }
        return JSUtilities::createJSArrayFromVector(ctx, values);
    }
    if (const com::tessarine::core::SPDictionary dictionary = std::dynamic_pointer_cast<com::tessarine::core::Dictionary>(object)) {
        PathStep<JSValueTreeConverter> step(*this, dictionary.get(), &JSValueTreeConverter::enter,
                                            &JSValueTreeConverter::leave);
        const JSObjectRef result = JSObjectMake(ctx, nullptr, nullptr);
        for (const auto& entry : *dictionary) {
            // The outcome of the write is not tested: a property that cannot be set is left out
            // and the remaining entries still follow.
            JSUtilities::setPropertyAsValue(ctx, result, entry.first.c_str(), scriptValue(entry.second), false);
        }
        return result;
    }
    if (const auto wrapper = std::dynamic_pointer_cast<JSTypedArrayWrapper<float>>(object)) {
        if (!wrapper->getProtectedArray() || !wrapper->getProtectedArray()->isAlive()) {
            QPLX_THROW(com::tessarine::core::IllegalStateException, "Illegal typed array in SyncJSFloat32VectorWrapper");
        }
        // The held script object itself is returned, so its elements are not converted one by one.
        return wrapper->getProtectedArray()->getObject();
    }
    if (const SPJSValueWrapper wrapper = std::dynamic_pointer_cast<JSValueWrapper>(object)) {
        return wrapper->getValue() != nullptr ? wrapper->getValue() : JSValueMakeUndefined(ctx);
    }
    if (const com::tessarine::core::SPFunction function = std::dynamic_pointer_cast<com::tessarine::core::Function>(object)) {
        return js::core::JSFunctionWrapper::makeObjectWithFunction(ctx, function);
    }
    if (const com::tessarine::core::SPError error = std::dynamic_pointer_cast<com::tessarine::core::Error>(object)) {
        return JSUtilities::makeErrorObject(ctx, error);
    }
    return JSValueMakeUndefined(ctx);
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
