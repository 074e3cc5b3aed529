#include "com/tessarine/service/js/core/JSLocalStorage.h"

#include <cmath>
#include <string>

#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

const char* const memberNames[] = {"length", "setItem", "getItem", "removeItem", "clear", "key"};

LocalStorageManager& store() {
    return LocalStorageManager::getInstace();
}

bool isMember(const std::string& name) {
    for (const char* member : memberNames) {
        if (name == member) {
            return true;
        }
    }
    return false;
}

std::string nameOf(JSStringRef name) {
    return JSUtilities::jsStringToString(name);
}

// The index of key(): the number as held (anything else is 0), truncated, saturated into 0 .. 4294967295.
unsigned long indexOf(JSContextRef ctx, JSValueRef value) {
    const double number = std::trunc(JSUtilities::toNumberOrDefault(ctx, value, 0.0));
    if (std::isnan(number) || number <= 0) {
        return 0;
    }
    return number >= 4294967295.0 ? 4294967295UL : static_cast<unsigned long>(number);
}

JSValueRef getItemProperty(JSContextRef ctx, JSObjectRef, JSStringRef name, JSValueRef*) {
    const std::string key = nameOf(name);
    if (isMember(key)) {
        return nullptr;
    }
    bool found = false;
    const std::string text = store().getItem(key, found);
    return found ? JSUtilities::makeJSStringWithZeros(ctx, text.data(), text.size()) : nullptr;
}

bool setItemProperty(JSContextRef ctx, JSObjectRef, JSStringRef name, JSValueRef value, JSValueRef*) {
    const std::string key = nameOf(name);
    if (isMember(key)) {
        return false;
    }
    store().setItem(key, JSUtilities::valueToString(ctx, value));
    return true;
}

JSValueRef getLength(JSContextRef ctx, JSObjectRef, JSStringRef, JSValueRef*) {
    return JSValueMakeNumber(ctx, store().getLength());
}

#define QPLX_STORAGE_FUNCTION(name)                                                                                    \
    JSValueRef name(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t argumentCount, const JSValueRef arguments[],    \
                    JSValueRef*)

QPLX_STORAGE_FUNCTION(setItem) {
    if (argumentCount >= 2) {
        store().setItem(JSUtilities::valueToString(ctx, arguments[0]), JSUtilities::valueToString(ctx, arguments[1]));
    }
    return JSValueMakeUndefined(ctx);
}

QPLX_STORAGE_FUNCTION(getItem) {
    if (argumentCount == 0) {
        return JSValueMakeNull(ctx);
    }
    bool found = false;
    const std::string text = store().getItem(JSUtilities::valueToString(ctx, arguments[0]), found);
    // An item may hold a NUL character: it stays in memory, whole.
    return found ? JSUtilities::makeJSStringWithZeros(ctx, text.data(), text.size()) : JSValueMakeNull(ctx);
}

QPLX_STORAGE_FUNCTION(removeItem) {
    if (argumentCount > 0) {
        store().removeItem(JSUtilities::valueToString(ctx, arguments[0]));
    }
    return JSValueMakeUndefined(ctx);
}

QPLX_STORAGE_FUNCTION(clear) {
    (void)argumentCount;
    (void)arguments;
    store().clear();
    return JSValueMakeUndefined(ctx);
}

QPLX_STORAGE_FUNCTION(key) {
    if (argumentCount == 0) {
        return JSValueMakeUndefined(ctx);
    }
    const std::string key = store().keyForIndex(indexOf(ctx, arguments[0]));
    return JSUtilities::makeJSStringWithZeros(ctx, key.data(), key.size());
}

#undef QPLX_STORAGE_FUNCTION

} // namespace

JSLocalStorage* JSLocalStorage::sharedInstance = nullptr;

JSLocalStorage::JSLocalStorage() = default;

JSLocalStorage* JSLocalStorage::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSLocalStorage::init() {
    const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
    static const JSStaticValue values[] = {
        {"length", getLength, nullptr, readOnly},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"setItem", setItem, readOnly}, {"getItem", getItem, readOnly}, {"removeItem", removeItem, readOnly},
        {"clear", clear, readOnly},     {"key", key, readOnly},         {nullptr, nullptr, 0},
    };
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "LocalStorage";
    definition.staticValues = values;
    definition.staticFunctions = functions;
    definition.getProperty = getItemProperty;
    definition.setProperty = setItemProperty;
    classRef = createClass(definition);
}

void JSLocalStorage::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

void JSLocalStorage::exportConstructor(JSContextRef ctx) {
    JSUtilities::setPropertyAsValue(ctx, JSContextGetGlobalObject(ctx), "localStorage", makeObject(ctx), false);
    LocalStorageManager::getInstace().loadData();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
