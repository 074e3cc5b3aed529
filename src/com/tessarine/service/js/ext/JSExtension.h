#ifndef COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSION_H
#define COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSION_H

#include <JavaScriptCore/JavaScript.h>

#include <string>

#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/ext/JSExtensionAdapter.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

/*!
 @class JSExtension
 The binding class "QPLX_Extension" of the objects under the global "ext"
 object, one per native extension. Its parent class is the node class, so an
 extension object also has the node's functions (addEventListener and the
 rest); its own are the read-only makeCall and makeCallAsync:

 - makeCall(functionName, arguments...) answers the native result, or throws
   in the script; with no arguments at all it answers the object itself.
 - makeCallAsync(functionName, arguments..., callback) answers null at once;
   the callback gets the answer later.

 An object's private data is a heap-held SPWebKitNode holding its
 JSExtensionAdapter, so that the node class's initialize and finalize
 callbacks (which the engine runs for objects of derived classes too) record
 the wrapper and release the pointer when the object is collected.

 Main thread only.
*/
class JSExtension : public core::JSBindingClass<JSExtension> {
public:
    void init() override;

    /*!
     Exposes adapter to scripts: a new object of the class for it, set
     read-only under name on the global "ext" object, which is made (a plain
     object, read-only on the global object) when it does not exist yet.
     Answers the new object.
    */
    static JSObjectRef makeExtensionObject(JSContextRef ctx, const std::string& name,
                                           const SPJSExtensionAdapter& adapter);

    /*! The adapter of an extension object; empty for any other value. */
    static SPJSExtensionAdapter getAdapter(JSContextRef ctx, JSValueRef value);
};

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
