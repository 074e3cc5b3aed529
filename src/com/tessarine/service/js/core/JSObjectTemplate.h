#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSOBJECTTEMPLATE_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSOBJECTTEMPLATE_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>

#include "com/tessarine/service/js/ContextDestroyListener.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*! The finalizer of the classes whose value owns nothing: does nothing. */
void JSObjectTemplateEmptyFinalizer(JSObjectRef object);

/*!
 @class JSObjectTemplate
 The binding class of a simple script class whose objects hold one value of
 type T: a GL name, a uniform location, or nothing of use. The class is
 named className, publishes a constructor of that name that only raises
 "Illegal constructor" (so that instanceof works on the objects made
 natively), and has no values or functions of its own.

 Each object made by makeObjectWithTypedData carries a PrivateData, which
 runs finalizer once for the object: when the engine collects the object,
 or when the global context ends, whichever comes first. finalizer reads the
 value through the object's private data at the moment it runs, so a value
 set to 0 (by a script's delete) releases nothing. What the object owns
 beside its value (Holds: the budget its GL storage holds) is let go of
 right after finalizer ran. Once its value is deleted, releaseData lets go
 of all of it at once.

 Each instance of the template is a lazily made singleton (JSClass). Main
 thread only: making, collecting and ending all run there.
*/
template <const char* className, typename T, void (*finalizer)(JSObjectRef), typename Holds = std::nullptr_t>
class JSObjectTemplate : public JSBindingClass<JSObjectTemplate<className, T, finalizer, Holds>> {
public:
    /*!
     @class PrivateData
     The private data of one object of the class: the value, what the object
     owns beside it, and whether the finalizer ran for it. Owned by the object (deleted by its finalize
     callback) and registered as a context-destroy listener from its making
     until then.
    */
    class PrivateData : public ContextDestroyListener {
    public:
        PrivateData(const T& value, bool owning)
            : object(nullptr), finalized(false), value(value), holds(), owning(owning) {}

        /*! Leaves the context-destroy listeners, in case destroy did not run. */
        ~PrivateData() override { WebKitContext::getInstance()->removeContextDestroyListener(this); }

        PrivateData(const PrivateData&) = delete;
        PrivateData& operator=(const PrivateData&) = delete;

        /*! Runs the finalizer with object unless it ran, then leaves the context-destroy listeners. */
        void destroy(JSObjectRef finalizedObject) {
            finalizeOnce(finalizedObject);
            WebKitContext::getInstance()->removeContextDestroyListener(this);
        }

        /*! The global context ends: runs the finalizer with the object unless it ran. The context forgets its listeners. */
        void contextDestroyed(WebKitContext*) override { finalizeOnce(object); }

        JSObjectRef object; // the object carrying this data; not protected
        bool finalized;
        T value;
        Holds holds;
        // False for a second object of a value another object owns: it never releases the value.
        bool owning;

    private:
        void finalizeOnce(JSObjectRef finalizedObject) {
            if (!finalized) {
                finalized = true;
                if (owning) {
                    finalizer(finalizedObject);
                }
                holds = Holds();
            }
        }
    };

    /*! Makes the engine class: named className, no values or functions, finalized by JSObjectTemplateFinalizer. */
    void init() override { this->defineClass(className, nullptr, nullptr, nullptr, JSObjectTemplateFinalizer); }

    /*!
     A new object of the class holding a copy of value, its data registered
     as a context-destroy listener. An object that is not owning never runs
     the finalizer: another object owns the value.
    */
    JSObjectRef makeObjectWithTypedData(JSContextRef ctx, const T& value, bool owning = true) {
        PrivateData* data = new PrivateData(value, owning);
        WebKitContext::getInstance()->addContextDestroyListener(data);
        const JSObjectRef object = this->makeObjectWithPrivate(ctx, data);
        if (object == nullptr) {
            delete data;
            return nullptr;
        }
        data->object = object;
        return object;
    }

    /*! The data of value when it is an object of this class that carries one; null otherwise. */
    static PrivateData* getPrivateData(JSContextRef ctx, JSValueRef value) {
        JSObjectTemplate* instance = JSObjectTemplate::madeInstance();
        if (instance == nullptr || instance->classRef == nullptr || value == nullptr ||
            !JSValueIsObjectOfClass(ctx, value, instance->classRef)) {
            return nullptr;
        }
        return static_cast<PrivateData*>(JSObjectGetPrivate(JSValueToObject(ctx, value, nullptr)));
    }

    /*! The data of an object of the class being finalized (no class test: the engine asks only its own objects). */
    static PrivateData* getFinalizedData(JSObjectRef object) {
        return object != nullptr ? static_cast<PrivateData*>(JSObjectGetPrivate(object)) : nullptr;
    }

    /*!
     The object's value was deleted and it owns nothing more: its data goes
     now, not at its collection, and the object carries the class's shared
     data of nothing (value 0, finalized) until then. A game that makes and
     deletes an object each frame would otherwise leave each one's data on
     the heap until the next collection, between the large blocks GL gave
     back for the object, which the heap could then not hand out again.
    */
    static void releaseData(JSObjectRef object) {
        PrivateData* data = getFinalizedData(object);
        if (data == nullptr || data == released()) {
            return;
        }
        JSObjectSetPrivate(object, released());
        delete data;
    }

    /*! The finalize callback: runs the finalizer once through the object's data, then deletes the data. */
    static void JSObjectTemplateFinalizer(JSObjectRef object) {
        PrivateData* data = getFinalizedData(object);
        if (data == nullptr || data == released()) {
            return;
        }
        data->destroy(object);
        delete data;
    }

private:
    // The data of every object whose value was deleted; never registered, never deleted.
    static PrivateData* released() {
        static PrivateData* const data = [] {
            PrivateData* made = new PrivateData(T(), true);
            made->finalized = true;
            return made;
        }();
        return data;
    }

protected:
    JSObjectTemplate() : JSObjectTemplate::JSBindingClass(true) { this->constructorName = className; }
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
