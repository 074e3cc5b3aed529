#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSPATTERN_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSPATTERN_H

#include "com/tessarine/core/graphics/Pattern.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSPattern
 The binding class "CanvasPattern": each object owns a copy of a Pattern
 (a frame of the picture it was made from and its repetition). No members,
 no published constructor. Main thread only.
*/
class JSPattern : public JSBindingClass<JSPattern> {
public:
    void init() override;

    /*! A new CanvasPattern object holding a copy of pattern (sharing its frame). */
    JSObjectRef makeObject(JSContextRef ctx, const com::tessarine::core::graphics::Pattern& pattern);

    /*! The pattern of a CanvasPattern object; null for any other value. */
    static com::tessarine::core::graphics::Pattern* getPattern(JSContextRef ctx, JSValueRef value);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
