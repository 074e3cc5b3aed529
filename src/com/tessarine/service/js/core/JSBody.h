#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSBODY_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSBODY_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSBody
 The binding class "HTMLBodyElement" of the page's body: a Node class with
 no constructor of its own; the document wraps its body node with it.
 Main thread only.
*/
class JSBody : public JSBindingClass<JSBody> {
public:
    void init() override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
