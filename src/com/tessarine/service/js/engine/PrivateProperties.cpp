#include "com/tessarine/service/js/engine/PrivateProperties.h"

// Exported by the engine library, not declared by its installed headers: properties that its objects of host classes
// keep beside their script properties, which the collector visits with the object.
extern "C" JS_EXPORT bool JSObjectSetPrivateProperty(JSContextRef ctx, JSObjectRef object, JSStringRef propertyName,
                                                     JSValueRef value);
extern "C" JS_EXPORT bool JSObjectDeletePrivateProperty(JSContextRef ctx, JSObjectRef object, JSStringRef propertyName);

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

bool setPrivateProperty(JSContextRef ctx, JSObjectRef object, const char* name, JSValueRef value) {
    if (ctx == nullptr || object == nullptr) {
        return false;
    }
    const JSStringRef propertyName = JSStringCreateWithUTF8CString(name);
    const bool done = value != nullptr ? JSObjectSetPrivateProperty(ctx, object, propertyName, value)
                                       : JSObjectDeletePrivateProperty(ctx, object, propertyName);
    JSStringRelease(propertyName);
    return done;
}

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
