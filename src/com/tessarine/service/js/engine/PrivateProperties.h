#ifndef COM_TESSARINE_SERVICE_JS_ENGINE_PRIVATEPROPERTIES_H
#define COM_TESSARINE_SERVICE_JS_ENGINE_PRIVATEPROPERTIES_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

/*!
 Makes object keep value alive under name, where no script can see, change
 or delete it: the collector reaches value through object for as long as
 object lives, so that a cycle back to object is collected with it. A null
 value takes what name held away. Only an object of a class the host made
 (JSClassCreate) has such properties: false, nothing done, for any other.
 Main thread; not from a finalizer.
*/
bool setPrivateProperty(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value);

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
