#ifndef COM_TESSARINE_SERVICE_JS_JSPROTECTEDOBJECT_H
#define COM_TESSARINE_SERVICE_JS_JSPROTECTEDOBJECT_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class JSProtectedObject;
typedef std::shared_ptr<JSProtectedObject> SPJSProtectedObject;

/*!
 @class JSProtectedObject
 Keeps one script object alive (protected from garbage collection) for as
 long as native code holds this holder: wrapped script functions, timer
 callbacks, listeners, typed-array wrappers. Made with new and owned by a
 shared pointer.

 The holder belongs to the global context that was current when it was made
 (WebKitContext). It unprotects its object only while that context is still
 the current one: once the context has been ended or replaced, its values
 went with it and the holder touches nothing. A holder made in a context of
 another engine instance than the current global context protects the
 object but never unprotects it (the object then lives as long as its own
 context).

 Main thread only.
*/
class JSProtectedObject {
public:
    /*! Stores object and protects it in ctx; a null object is kept as null. */
    JSProtectedObject(JSContextRef ctx, JSObjectRef object);

    /*! Unprotects the object while its global context is still current (see the class). */
    ~JSProtectedObject();

    JSProtectedObject(const JSProtectedObject&) = delete;
    JSProtectedObject& operator=(const JSProtectedObject&) = delete;

    /*! The protected object. */
    JSObjectRef getObject() const;

    /*! True while the object's global context is the current one, so the object may be used. */
    bool isAlive() const;

private:
    const JSObjectRef object;
    // The WebKitContext generation the object was protected in; 0 when it belongs to another engine instance.
    uint64 generation;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
