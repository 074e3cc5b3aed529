/*
 * Builds the JavaScriptCore class behind each binding and the constructor objects that scripts get
 * to see. defineClass fills a class definition and sends it through createClass, and classRef
 * keeps the result; makeObject, makeObjectWithPrivate and makeConstructor read that handle, so
 * defineClass has to run before them. makeConstructor also hangs a [Symbol.hasInstance] function
 * object on the constructor, whose private data is a retained class reference that the object's
 * finalizer gives back. The handle in classRef itself is given back by releaseClass, not by the
 * destructor.
 */
#include "com/tessarine/service/js/core/JSAbstractObject.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

using utils::JSUtilities;

// The class attributes of every binding class. Without an automatic prototype the class's functions are looked up
// on each object, where the engine refuses to replace a read-only one (on an automatic prototype an assignment
// would just shadow it). Such a class's constructor has Object.prototype as its prototype, which would make every
// object an instance, so makeConstructor gives it a test of its own.
const JSClassAttributes bindingClassAttributes = kJSClassAttributeNoAutomaticPrototype;

// The [Symbol.hasInstance] of binding constructors: true for objects of the class it holds (retained).
JSValueRef isInstance(JSContextRef ctx, JSObjectRef function, JSObjectRef, size_t argumentCount,
                      const JSValueRef arguments[], JSValueRef*) {
    // The private data is the class that makeConstructor stored when it made this function object.
    const JSClassRef classRef = static_cast<JSClassRef>(JSObjectGetPrivate(function));
    // For "value instanceof Constructor" the engine passes value as arguments[0]. The class check
    // follows parent classes, so an object of a derived class passes too, while a primitive gives
    // false.
    return JSValueMakeBoolean(ctx, argumentCount > 0 && classRef != nullptr &&
                                       JSValueIsObjectOfClass(ctx, arguments[0], classRef));
}

// Balances the JSClassRetain in makeConstructor once the function object is garbage collected.
void releaseTestedClass(JSObjectRef object) {
    const JSClassRef classRef = static_cast<JSClassRef>(JSObjectGetPrivate(object));
    if (classRef != nullptr) {
        JSClassRelease(classRef);
    }
}

// One class serves the test objects of all constructors. It is made on the first call and not
// released here, so it can be used again by a later context.
JSClassRef instanceTestClass() {
    static const JSClassRef testClass = [] {
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "InstanceTest";
        definition.callAsFunction = isInstance;
        definition.finalize = releaseTestedClass;
        return JSClassCreate(&definition);
    }();
    return testClass;
}

JSValueRef hasInstanceSymbol(JSContextRef ctx) {
    const JSObjectRef symbol =
        JSUtilities::getPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "Symbol");
    const JSValueRef hasInstance = JSUtilities::getPropertyAsValue(ctx, symbol, "hasInstance");
    // Only a real symbol is accepted: any other value would be turned into an ordinary property
    // name when used as a key.
    return hasInstance != nullptr && JSValueIsSymbol(ctx, hasInstance) ? hasInstance : nullptr;
}

} // namespace

JSAbstractObject::JSAbstractObject() : JSAbstractObject(false) {}

JSAbstractObject::JSAbstractObject(bool exposeConstructor) : exposeConstructor(exposeConstructor), classRef(nullptr) {}

JSAbstractObject::~JSAbstractObject() = default;

JSClassRef JSAbstractObject::getClassRef() {
    return classRef;
}

// With a null classRef JavaScriptCore makes a plain object of its default class, so init has to
// come first.
JSObjectRef JSAbstractObject::makeObject(JSContextRef ctx) {
    return JSObjectMake(ctx, classRef, nullptr);
}

// Needs a classRef: the default object class has no room for private data, so privateData would
// not be stored.
JSObjectRef JSAbstractObject::makeObjectWithPrivate(JSContextRef ctx, void* privateData) {
    return JSObjectMake(ctx, classRef, privateData);
}

std::string JSAbstractObject::getTagName() {
    return std::string();
}

void JSAbstractObject::exportConstructor(JSContextRef ctx) {
    if (!exposeConstructor || constructorName.empty()) {
        return;
    }
    const JSObjectRef constructor = makeConstructor(ctx, illegalConstructor);
    if (constructor != nullptr) {
        JSUtilities::setPropertyAsValue(ctx, JSContextGetGlobalObject(ctx), constructorName.c_str(), constructor,
                                        false);
    }
}

// Clearing the handle makes a second call do nothing and lets makeConstructor notice that the
// class is gone.
void JSAbstractObject::releaseClass() {
    if (classRef != nullptr) {
        JSClassRelease(classRef);
        classRef = nullptr;
    }
}

JSObjectRef JSAbstractObject::illegalConstructor(JSContextRef ctx, JSObjectRef, size_t, const JSValueRef[],
                                                 JSValueRef* exception) {
    *exception = JSUtilities::makeJSString(ctx, "Illegal constructor");
    // The engine throws because *exception is set; the null result only accompanies it.
    return nullptr;
}

// Takes the definition by value, so setting the attributes leaves the caller's copy as it was.
// Attributes already in it are overwritten.
JSClassRef JSAbstractObject::createClass(JSClassDefinition definition) {
    definition.attributes = bindingClassAttributes;
    return JSClassCreate(&definition);
}

void JSAbstractObject::defineClass(const char* name, const JSStaticValue* values, const JSStaticFunction* functions,
                                   JSObjectInitializeCallback initialize, JSObjectFinalizeCallback finalize,
                                   JSClassRef parent) {
    // Starting from the empty definition leaves each callback that is not set below null. classRef
    // is overwritten without a release, so releaseClass has to come before a second call.
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = name;
    definition.parentClass = parent;
    definition.staticValues = values;
    definition.staticFunctions = functions;
    definition.initialize = initialize;
    definition.finalize = finalize;
    classRef = createClass(definition);
}

JSObjectRef JSAbstractObject::makeConstructor(JSContextRef ctx, JSObjectCallAsConstructorCallback construct) {
    if (classRef == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No constructor for '%s': its class was not made", constructorName);
        return nullptr;
    }
    const JSObjectRef constructor = JSObjectMakeConstructor(ctx, classRef, construct);
    const JSValueRef hasInstance = hasInstanceSymbol(ctx);
    if (hasInstance == nullptr) {
        QPLX_LOG_ERROR_MODULE("JS", "No Symbol.hasInstance: instanceof '%s' is left to the engine", constructorName);
        return constructor;
    }
    // The test object needs a reference of its own, since it can outlive the one that releaseClass
    // gives up.
    JSClassRetain(classRef);
    const JSObjectRef test = JSObjectMake(ctx, instanceTestClass(), classRef);
    JSValueRef exception = nullptr;
    JSObjectSetPropertyForKey(ctx, constructor, hasInstance, test,
                              kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum |
                                  kJSPropertyAttributeDontDelete,
                              &exception);
    // A failure to set the test is only printed; the constructor is still returned.
    JSUtilities::PrintException(ctx, exception, "Make constructor", "", false, nullptr);
    return constructor;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
