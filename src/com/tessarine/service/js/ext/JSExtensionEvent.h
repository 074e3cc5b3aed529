#ifndef COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSIONEVENT_H
#define COM_TESSARINE_SERVICE_JS_EXT_JSEXTENSIONEVENT_H

#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

/*!
 @struct JSExtensionEvent
 One event an extension sent before the game had loaded: its name and its
 arguments, kept until the extension object may deliver it.
*/
struct JSExtensionEvent {
    std::string name;
    std::vector<com::tessarine::core::SPObject> arguments;
};

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
