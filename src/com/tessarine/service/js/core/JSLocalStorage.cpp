/*
 * Gives script two ways to the same stored items, both ending in LocalStorageManager: the methods,
 * such as setItem and getItem, and plain property access through the class's getProperty and
 * setProperty callbacks. The script object keeps no items itself. Exporting the class publishes
 * the object and then loads the items; destroying the shared instance first waits for the saves to
 * finish.
 */
#include "com/tessarine/service/js/core/JSLocalStorage.h"

#include <cmath>
#include <string>

#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/LocalStorageManager.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

// Must name the same members as the tables in init. The engine asks the property callbacks before
// those tables, so an item stored under the key of a member left out here would hide that member.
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

// A game's keys and texts come back exactly as it stored them, a lone surrogate included.
std::string nameOf(JSStringRef name) {
    return JSUtilities::jsStringToString(name, utils::LoneSurrogates::Kept);
}

std::string textOf(JSContextRef ctx, JSValueRef value) {
    return JSUtilities::valueToString(ctx, value, utils::LoneSurrogates::Kept);
}

// The argument's text; "undefined" when missing.
std::string argumentText(const BindingCall& call, size_t index) {
    return index < call.count ? textOf(call.ctx, call.at(index)) : std::string("undefined");
}

// The index of key(): the number as held (anything else is 0), truncated, saturated into 0 .. 4294967295.
unsigned long indexOf(JSContextRef ctx, JSValueRef value) {
    // So 2.9 gives 2, -3 gives 0 and 5000000000 gives 4294967295. NaN needs its own test because
    // it fails every comparison, and the upper limit is checked before the cast because converting
    // a double that is out of range is undefined.
    const double number = std::trunc(JSUtilities::toNumberOrDefault(ctx, value, 0.0));
    if (std::isnan(number) || number <= 0) {
        return 0;
    }
    return number >= 4294967295.0 ? 4294967295UL : static_cast<unsigned long>(number);
}

JSValueRef getItemProperty(JSContextRef ctx, JSObjectRef, JSStringRef name, JSValueRef*) {
    const std::string key = nameOf(name);
    // Returning null passes the read on to the static tables, where the member is found. An item
    // with the key "length" can still be stored by setItem and read by getItem, which do not check
    // names.
    if (isMember(key)) {
        return nullptr;
    }
    bool found = false;
    // The found flag tells an item holding an empty text from a missing one.
    const std::string text = store().getItem(key, found);
    return found ? JSUtilities::makeJSStringWithZeros(ctx, text.data(), text.size()) : nullptr;
}

bool setItemProperty(JSContextRef ctx, JSObjectRef, JSStringRef name, JSValueRef value, JSValueRef*) {
    const std::string key = nameOf(name);
    // Returning false declines the assignment, so it reaches the read-only member and no item is
    // stored under that name.
    if (isMember(key)) {
        return false;
    }
    store().setItem(key, textOf(ctx, value));
    return true;
}

JSValueRef getLength(const BindingCall& call) {
    return call.makeNumber(store().getLength());
}

JSValueRef setItem(const BindingCall& call) {
    // With fewer than two arguments nothing is stored.
    if (call.count >= 2) {
        store().setItem(argumentText(call, 0), argumentText(call, 1));
    }
    return nullptr;
}

// A missing item gives null here, while the property form declines and leaves the answer to the
// engine's lookup.
JSValueRef getItem(const BindingCall& call) {
    if (call.count == 0) {
        return call.makeNull();
    }
    bool found = false;
    const std::string text = store().getItem(argumentText(call, 0), found);
    // An item may hold a NUL character: it stays in memory, whole.
    return found ? JSUtilities::makeJSStringWithZeros(call.ctx, text.data(), text.size()) : call.makeNull();
}

JSValueRef removeItem(const BindingCall& call) {
    if (call.count > 0) {
        store().removeItem(argumentText(call, 0));
    }
    return nullptr;
}

JSValueRef clear(const BindingCall&) {
    store().clear();
    return nullptr;
}

// The index goes through indexOf, so key(1.9) asks for the item at 1 and key(-1) for the one at 0.
JSValueRef key(const BindingCall& call) {
    if (call.count == 0) {
        return nullptr;
    }
    const std::string key = store().keyForIndex(indexOf(call.ctx, call.at(0)));
    return JSUtilities::makeJSStringWithZeros(call.ctx, key.data(), key.size());
}

} // namespace

void JSLocalStorage::init() {
    const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
    static const JSStaticValue values[] = {
        {"length", bindingGetter<getLength>, nullptr, readOnly},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"setItem", bindingFunction<setItem>, readOnly},
        {"getItem", bindingFunction<getItem>, readOnly},
        {"removeItem", bindingFunction<removeItem>, readOnly},
        {"clear", bindingFunction<clear>, readOnly},
        {"key", bindingFunction<key>, readOnly},
        {nullptr, nullptr, 0},
    };
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "LocalStorage";
    definition.staticValues = values;
    definition.staticFunctions = functions;
    // These two callbacks turn every name that is not a member into an item key.
    definition.getProperty = getItemProperty;
    definition.setProperty = setItemProperty;
    classRef = createClass(definition);
}

void JSLocalStorage::exportConstructor(JSContextRef ctx) {
    // The object can be published before the items are loaded, since each read asks the manager at
    // that moment.
    JSUtilities::setPropertyAsValue(ctx, JSContextGetGlobalObject(ctx), "localStorage", makeObject(ctx), false);
    LocalStorageManager::getInstace().loadData();
}

void JSLocalStorage::destroySharedInstance() {
    LocalStorageManager::getInstace().finishSaves();
    // Comes last, because it deletes this object.
    JSBindingClass<JSLocalStorage>::destroySharedInstance();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
