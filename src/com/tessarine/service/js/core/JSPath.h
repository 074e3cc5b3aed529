#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSPATH_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSPATH_H

#include "com/tessarine/core/path/Path.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSPath
 The binding class "Path": a reusable path with the canvas's path-building
 calls and a transform of its own (PathData). Every argument is read as a
 number without conversion (a non-number counts as 0); a call with another
 number of arguments than it takes does nothing, and none throws. A
 transform maps only the points added after it. arcTo does nothing.

 Its objects are Node objects ("style", "tagName", listeners). Main thread only.
*/
class JSPath : public JSBindingClass<JSPath> {
public:
    void init() override;

    /*! A new Path object on a new PathData. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! Sets the global "Path" to a constructor making new Path objects, whatever the arguments. */
    void exportConstructor(JSContextRef ctx) override;

    /*! The geometry of a Path object; null for anything else, and after its node ended. */
    static com::tessarine::core::path::SPPath getPath(JSContextRef ctx, JSValueRef value);

protected:
    JSPath();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
