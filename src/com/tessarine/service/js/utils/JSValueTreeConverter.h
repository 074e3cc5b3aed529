#ifndef COM_TESSARINE_SERVICE_JS_UTILS_JSVALUETREECONVERTER_H
#define COM_TESSARINE_SERVICE_JS_UTILS_JSVALUETREECONVERTER_H

#include <JavaScriptCore/JavaScript.h>

#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class JSValueTreeConverter
 Converts whole value trees between script values and core values, in both
 directions, as JSUtilities::jsValueToObject and objectToJSValue describe.
 Scripts and native code can both build trees that contain themselves, so a
 conversion keeps the containers on its current path: a container met again
 on that path, or a path deeper than MAX_DEPTH containers, stops the whole
 conversion with IllegalArgumentException. A container shared by two
 branches is converted once per branch.

 One converter per conversion; main thread only.
*/
class JSValueTreeConverter {
public:
    /*! The deepest nesting of arrays and objects a conversion accepts. */
    static const size_t MAX_DEPTH = 64;

    /*! The core value of a script value. */
    static com::tessarine::core::SPObject toCore(JSContextRef ctx, JSValueRef value);

    /*! The script value of a core value. */
    static JSValueRef toScript(const com::tessarine::core::SPObject& object, JSContextRef ctx);

private:
    explicit JSValueTreeConverter(JSContextRef ctx);

    com::tessarine::core::SPObject coreValue(JSValueRef value);
    com::tessarine::core::SPObject coreArray(JSObjectRef object);
    com::tessarine::core::SPObject coreDictionary(JSObjectRef object);
    JSValueRef scriptValue(const com::tessarine::core::SPObject& object);

    // Puts container on the current path; throws when it is already there or the path is too deep.
    void enter(const void* container);
    void leave();

    JSContextRef ctx;
    std::vector<const void*> path;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
