#ifndef COM_TESSARINE_SERVICE_JS_APPLICATIONJSEXTENSION_H
#define COM_TESSARINE_SERVICE_JS_APPLICATIONJSEXTENSION_H

#include <memory>
#include <string>

#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class ApplicationJSExtension
 The application extension that every game reaches as ext.QPLX_APP, whatever
 runs the game; each script service derives its own from it and answers its
 own function names before handing the rest here. This build answers no
 function yet: every name throws Exception "Unknown functionName", which
 scripts receive as the call's exception. Main thread only.
*/
class ApplicationJSExtension : public AbstractJavaScriptExtension {
public:
    ~ApplicationJSExtension() override;

    /*! Throws com::tessarine::core::Exception "Unknown functionName" for every name. */
    com::tessarine::core::SPObject makeCall(const std::string& functionName, const Arguments& arguments,
                            com::tessarine::core::SPError& error) override;

    /*! "QPLX_APP". */
    std::string getExtensionName() override;

protected:
    ApplicationJSExtension();
};

typedef std::shared_ptr<ApplicationJSExtension> SPApplicationJSExtension;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
