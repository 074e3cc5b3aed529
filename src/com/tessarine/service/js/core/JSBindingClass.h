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
 The kit every binding class is made with: Derived's singleton (JSClass(),
 made and its init run on first call; destroySharedInstance() deletes it),
 and the test for Derived's objects. Derived's init makes its engine class
 (defineClass).

 Base is JSAbstractObject or a base binding class made on it (a class of
 elements, of placeholders, of constants); its constructors are Derived's.
 Derived may keep its constructor protected: only JSClass() makes it.
 Main thread only.
*/
template <typename Derived, typename Base = JSAbstractObject> class JSBindingClass : public Base {
public:
    /*! The singleton, made (and its init run) on first call. */
    static Derived* JSClass() {
        if (instance == nullptr) {
            // The singleton is a Made, so that a constructor Derived keeps protected is reachable here.
            struct Made final : Derived {};
            instance = new Made();
            // Published before init runs: init may reach the class again.
            instance->init();
        }
        return instance;
    }

    /*! Deletes the singleton and clears it, so that JSClass() makes a new one. */
    void destroySharedInstance() override {
        delete instance;
        instance = nullptr;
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
    using Base::Base;

    /*! The singleton when it is made; null otherwise (this never makes it). */
    static Derived* madeInstance() { return instance; }

private:
    static Derived* instance;
};

template <typename Derived, typename Base> Derived* JSBindingClass<Derived, Base>::instance = nullptr;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
