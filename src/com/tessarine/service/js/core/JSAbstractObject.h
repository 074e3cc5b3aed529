#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSABSTRACTOBJECT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSABSTRACTOBJECT_H

#include <JavaScriptCore/JavaScript.h>

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSAbstractObject
 The base of every binding class: one class of script objects, made by the
 engine from a static class definition, with its constructor on the global
 object when it publishes one and the tag under which the page makes its
 elements. Each binding class exists once, a singleton made by its static
 JSClass() on first use (JSBindingClass makes it); the global context
 releases the class handles when it ends and then destroys the singletons.

 Every binding class is made through createClass, with the same class
 attributes: the class's functions live on each object, where read-only
 functions cannot be replaced, and constructors made with makeConstructor
 answer instanceof for exactly the objects of their class (and of classes
 derived from it).

 Main thread only; the singleton pointers are unguarded.
*/
class JSAbstractObject {
public:
    /*! exposeConstructor false, no class handle, no constructor name. */
    JSAbstractObject();

    /*! The same with the given flag; a class that publishes its constructor sets constructorName next. */
    explicit JSAbstractObject(bool exposeConstructor);

    /*! Does not release the class handle (releaseClass does). */
    virtual ~JSAbstractObject();

    /*! Makes the engine class (createClass) and keeps it in classRef. */
    virtual void init() = 0;

    virtual JSClassRef getClassRef();

    /*! An object of the class without private data. */
    virtual JSObjectRef makeObject(JSContextRef ctx);

    /*!
     An object of the class carrying privateData: by convention a heap-held
     shared pointer to the native object, deleted by the class's finalizer.
    */
    virtual JSObjectRef makeObjectWithPrivate(JSContextRef ctx, void* privateData);

    /*! The element tag the class makes; empty here. */
    virtual std::string getTagName();

    /*!
     When exposeConstructor is set and constructorName is not empty, sets the
     global property of that name (no attributes) to a constructor of the
     class (makeConstructor) whose construction throws the string "Illegal constructor".
    */
    virtual void exportConstructor(JSContextRef ctx);

    /*! Releases the class handle, when there is one, and forgets it. */
    virtual void releaseClass();

    /*! Deletes the class's singleton and clears its pointer, so that JSClass() makes a new one. */
    virtual void destroySharedInstance() = 0;

    /*! The construct callback that refuses: throws the script string "Illegal constructor". */
    static JSObjectRef illegalConstructor(JSContextRef ctx, JSObjectRef constructor, size_t argumentCount,
                                          const JSValueRef arguments[], JSValueRef* exception);

protected:
    /*! Creates the engine class of definition with the class attributes of every binding class. */
    static JSClassRef createClass(JSClassDefinition definition);

    /*! Makes classRef from the class's name, members (null-terminated lists or null) and callbacks. */
    void defineClass(const char* name, const JSStaticValue* values, const JSStaticFunction* functions,
                     JSObjectInitializeCallback initialize = nullptr, JSObjectFinalizeCallback finalize = nullptr,
                     JSClassRef parent = nullptr);

    /*!
     A constructor object of this class calling construct; instanceof with it
     holds for the objects of this class and of classes derived from it, and
     for nothing else. Null (logged) before init.
    */
    JSObjectRef makeConstructor(JSContextRef ctx, JSObjectCallAsConstructorCallback construct);

    bool exposeConstructor;
    JSClassRef classRef;
    std::string constructorName;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
