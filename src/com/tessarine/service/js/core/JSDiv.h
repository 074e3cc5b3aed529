#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSDIV_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSDIV_H

#include "com/tessarine/service/js/core/JSBindingClass.h"
#include "com/tessarine/service/js/core/JSLayoutElement.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSDiv
 The binding class "HTMLDivElement" of "div" elements (see JSLayoutElement). Main thread only.
*/
class JSDiv : public JSBindingClass<JSDiv, JSLayoutElement> {
protected:
    JSDiv();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
