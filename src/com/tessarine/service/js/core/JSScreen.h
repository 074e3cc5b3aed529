#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSCREEN_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSCREEN_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSScreen
 The binding class "Screen" of the window's "screen": read-only "width" and
 "availWidth" (the main screen's pixel width over its scale), "height" and
 "availHeight" (the same with its height), read anew at each access. The
 platform reports the screen in its natural orientation, so they do not
 change when the device turns; without system information they are 0.
 Screen objects carry no private data; no constructor is exported. Main
 thread only.
*/
class JSScreen : public JSBindingClass<JSScreen> {
public:
    void init() override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
