#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSEMPTYTYPESHELPER_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSEMPTYTYPESHELPER_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/JSObjectTemplate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSEmptyTypesHelper
 The names of the classes that exist only so that scripts find their
 constructors (feature tests): no object of them is ever made.
*/
class JSEmptyTypesHelper {
public:
    static const char JSHTMLVideoElement[];
};

/*! "HTMLVideoElement": a global constructor that raises "Illegal constructor"; there is no video element. */
typedef JSObjectTemplate<JSEmptyTypesHelper::JSHTMLVideoElement, int32, JSObjectTemplateEmptyFinalizer>
    JSHTMLVideoElementClass;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
