#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSBINDINGCLASS_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSBINDINGCLASS_H

#include "com/tessarine/service/js/core/JSAbstractObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSBindingClass
 The shared part of a binding class that is a plain singleton: JSClass()
 and destroySharedInstance() for Derived, and defineClass to make the
 engine class from its values, functions and callbacks. Derived makes
 JSAbstractObject a friend when its constructor is private.
 Main thread only.
*/
template <typename Derived> class JSBindingClass : public JSAbstractObject {
public:
    /*! The singleton, made (and its init run) on first call. */
    static Derived* JSClass() {
        return getSharedInstance(instance);
    }

    void destroySharedInstance() override {
        deleteSharedInstance(instance);
    }

    /*! Whether value is an object of this class (or of a class made from it). */
    static bool isObjectOfClass(JSContextRef ctx, JSValueRef value) {
        const JSClassRef classRef = JSClass()->getClassRef();
        return value != nullptr && classRef != nullptr && JSValueIsObjectOfClass(ctx, value, classRef);
    }

    /*! The private data of an object of this class; null for any other value. */
    static void* privateOf(JSContextRef ctx, JSValueRef value) {
        return isObjectOfClass(ctx, value) ? JSObjectGetPrivate(const_cast<JSObjectRef>(value)) : nullptr;
    }

protected:
    using JSAbstractObject::JSAbstractObject;

    /*! Makes classRef from the class's name, members (null-terminated lists or null) and callbacks. */
    void defineClass(const char* name, const JSStaticValue* values, const JSStaticFunction* functions,
                     JSObjectInitializeCallback initialize, JSObjectFinalizeCallback finalize,
                     JSClassRef parent = nullptr) {
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = name;
        definition.parentClass = parent;
        definition.staticValues = values;
        definition.staticFunctions = functions;
        definition.initialize = initialize;
        definition.finalize = finalize;
        classRef = createClass(definition);
    }

private:
    static Derived* instance;
};

template <typename Derived> Derived* JSBindingClass<Derived>::instance = nullptr;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
