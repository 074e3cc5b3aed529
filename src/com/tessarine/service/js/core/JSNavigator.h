#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSNAVIGATOR_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSNAVIGATOR_H

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSNavigator
 The binding class "Navigator" of the global "navigator": the host's
 identity, the device language, the network state and vibration.

 The identity is read once, from the application's system information,
 when the object is made: "userAgent" (platform, ", ", OS version, ", ",
 model), "platform" (model), "vendor", "appName", "appVersion", "browser",
 "language", "userLanguage" and "isPevrixJS", all ordinary properties that
 scripts may overwrite. "onLine" (read-only) asks the system information on
 every read. "vibrate" (read-only) takes a number or an array of numbers of
 milliseconds and reaches the application's vibrator; anything else raises
 "navigator.vibrate call accepts as arguments either a number or an array of numbers".

 No "Navigator" constructor exists: exportConstructor makes the one
 navigator object instead. Objects carry no private data. Main thread only.
*/
class JSNavigator : public JSBindingClass<JSNavigator> {
public:
    void init() override;

    /*! Sets the global "navigator" (no attributes) to a new object of the class. */
    void exportConstructor(JSContextRef ctx) override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
