/*
 * Keeps the declarations of a script's style object and reports changes to the element behind it.
 * Reads and writes come in through three doors: the named value properties, setProperty with
 * getPropertyValue, and cssText. Each finds the object's StyleRecord through recordOf and works on
 * the same map. Writers change the map first and then call tellDelegate, so the delegate sees the
 * finished state. The record is created with the style object and deleted by its finalizer.
 */
#include "com/tessarine/service/js/core/JSStyle.h"

#include <exception>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

// A style object's private record.
struct StyleRecord {
    // Sorted by name, which fixes the order of the text that getCssText builds.
    JSStyleDelegate::StyleMap declarations;
    // Weak, so a style object kept by a script does not keep the delegate alive.
    std::weak_ptr<JSStyleDelegate> delegate;
};

const JSPropertyAttributes declarationAttributes = kJSPropertyAttributeDontDelete;

// Tells the record's delegate, while it still lives, the whole map.
void tellDelegate(const StyleRecord& record) {
    // The locked pointer keeps the delegate alive until styleChanged has returned.
    const std::shared_ptr<JSStyleDelegate> delegate = record.delegate.lock();
    if (!delegate) {
        return; // the element's node is gone: the declarations alone change
    }
    try {
        // The delegate gets a reference to the record's own map, not a copy.
        delegate->styleChanged(record.declarations);
    } catch (const std::exception& failure) {
        // Logged here so that the exception does not unwind through the engine's C callbacks. The
        // declarations were changed before the call and keep their new values.
        QPLX_LOG_ERROR_MODULE("JS", "Native error applying a style: %s", failure.what());
    }
}

} // namespace

void JSStyle::init() {
    // The engine passes the property's name to the callbacks, so one pair serves all plain
    // declarations and the table's name becomes the key in the map. "transform" and
    // "-webkit-transform" are therefore two separate declarations. Only cssText has its own pair,
    // because it stands for the whole map.
    static const JSStaticValue values[] = {
        {"cssText", bindingGetter<getCssTextValue>, bindingSetter<setCssTextValue>, declarationAttributes},
        {"width", getDeclaration, setDeclaration, declarationAttributes},
        {"height", getDeclaration, setDeclaration, declarationAttributes},
        {"max-width", getDeclaration, setDeclaration, declarationAttributes},
        {"max-height", getDeclaration, setDeclaration, declarationAttributes},
        {"top", getDeclaration, setDeclaration, declarationAttributes},
        {"left", getDeclaration, setDeclaration, declarationAttributes},
        {"bottom", getDeclaration, setDeclaration, declarationAttributes},
        {"right", getDeclaration, setDeclaration, declarationAttributes},
        {"position", getDeclaration, setDeclaration, declarationAttributes},
        {"display", getDeclaration, setDeclaration, declarationAttributes},
        {"visibility", getDeclaration, setDeclaration, declarationAttributes},
        {"qplxscale", getDeclaration, setDeclaration, declarationAttributes},
        {"transform", getDeclaration, setDeclaration, declarationAttributes},
        {"-webkit-transform", getDeclaration, setDeclaration, declarationAttributes},
        {"transform-origin", getDeclaration, setDeclaration, declarationAttributes},
        {"-webkit-transform-origin", getDeclaration, setDeclaration, declarationAttributes},
        {nullptr, nullptr, nullptr, 0},
    };
    // Read-only, so a script's assignment does not replace these functions.
    static const JSStaticFunction functions[] = {
        {"setProperty", bindingFunction<setProperty>, kJSPropertyAttributeReadOnly},
        {"getPropertyValue", bindingFunction<getPropertyValue>, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("CSSStyleDeclaration", values, functions, nullptr, finalize);
}

JSObjectRef JSStyle::makeStyleObject(JSContextRef ctx, const std::weak_ptr<JSStyleDelegate>& delegate) {
    // Owned by the style object from here on; finalize deletes it.
    StyleRecord* record = new StyleRecord();
    record->delegate = delegate;
    return makeObjectWithPrivate(ctx, record);
}

namespace {

StyleRecord* recordOf(JSContextRef ctx, JSObjectRef object, JSClassRef styleClass) {
    // The class test must come before the cast, since another class's private data is no
    // StyleRecord. Callers handle null as "no style object".
    if (object == nullptr || styleClass == nullptr || !JSValueIsObjectOfClass(ctx, object, styleClass)) {
        return nullptr;
    }
    return static_cast<StyleRecord*>(JSObjectGetPrivate(object));
}

// The declaration of name as a string; undefined when absent.
JSValueRef declarationValue(JSContextRef ctx, const StyleRecord& record, const std::string& name) {
    const auto found = record.declarations.find(name);
    return found != record.declarations.end() ? JSUtilities::makeJSString(ctx, found->second)
                                               : JSValueMakeUndefined(ctx);
}

} // namespace

std::string JSStyle::getCssText(JSContextRef ctx, JSObjectRef style) {
    const StyleRecord* record = recordOf(ctx, style, classRef);
    std::string text;
    if (record != nullptr) {
        // With width set to 10px and then height to 5px, the result is "height:5px;width:10px;",
        // whatever the order of setting.
        for (const auto& declaration : record->declarations) {
            text += declaration.first + ":" + declaration.second + ";";
        }
    }
    return text;
}

void JSStyle::setCssText(JSContextRef ctx, JSObjectRef style, const std::string& text) {
    StyleRecord* record = recordOf(ctx, style, classRef);
    if (record == nullptr) {
        return;
    }
    // Assigns a new map, so declarations missing from text disappear. The delegate is told once,
    // not once for each declaration.
    record->declarations = JSUtilities::parseStyle(text);
    tellDelegate(*record);
}

JSValueRef JSStyle::getDeclaration(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef*) {
    const StyleRecord* record = recordOf(ctx, object, JSClass()->classRef);
    if (record == nullptr) {
        return JSValueMakeUndefined(ctx);
    }
    return declarationValue(ctx, *record, JSUtilities::jsStringToString(name));
}

bool JSStyle::setDeclaration(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value, JSValueRef*) {
    StyleRecord* record = recordOf(ctx, object, JSClass()->classRef);
    if (record != nullptr) {
        // Replaces an existing value or adds the name. The value is stored as text, so the number
        // 5 becomes "5", with no unit added.
        record->declarations[JSUtilities::jsStringToString(name)] = JSUtilities::valueToString(ctx, value);
        tellDelegate(*record);
    }
    // True even without a record: it tells JavaScriptCore that the assignment was handled, so it
    // does not look further for a place to store the value.
    return true;
}

JSValueRef JSStyle::getCssTextValue(const BindingCall& call) {
    return call.makeString(JSClass()->getCssText(call.ctx, call.self));
}

void JSStyle::setCssTextValue(const BindingCall& call) {
    JSClass()->setCssText(call.ctx, call.self, call.string(0));
}

JSValueRef JSStyle::setProperty(const BindingCall& call) {
    StyleRecord* record = recordOf(call.ctx, call.self, JSClass()->classRef);
    // With fewer than two arguments nothing changes and the delegate is not told. Names are not
    // checked against the table in init: setProperty("color", "red") is stored and handed to the
    // delegate, and getPropertyValue("color") finds it.
    if (record != nullptr && call.count >= 2) {
        record->declarations[call.string(0)] = call.string(1);
        tellDelegate(*record);
    }
    return call.undefined();
}

JSValueRef JSStyle::getPropertyValue(const BindingCall& call) {
    const StyleRecord* record = recordOf(call.ctx, call.self, JSClass()->classRef);
    // No argument and an undeclared name both answer undefined, not an empty string.
    if (record == nullptr || call.count == 0) {
        return call.undefined();
    }
    return declarationValue(call.ctx, *record, call.string(0));
}

void JSStyle::finalize(JSObjectRef object) {
    delete static_cast<StyleRecord*>(JSObjectGetPrivate(object));
    // Cleared so that the object does not keep a pointer to the deleted record.
    JSObjectSetPrivate(object, nullptr);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
