#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSPAN_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSPAN_H

#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/core/JSLayoutElement.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSSpan
 The binding class "HTMLSpanElement" of "span" elements (see JSLayoutElement). Main thread only.
*/
class JSSpan : public JSBindingClass<JSSpan, JSLayoutElement> {
protected:
    JSSpan();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
