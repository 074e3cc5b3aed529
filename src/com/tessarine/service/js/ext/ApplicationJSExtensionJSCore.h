#ifndef COM_TESSARINE_SERVICE_JS_EXT_APPLICATIONJSEXTENSIONJSCORE_H
#define COM_TESSARINE_SERVICE_JS_EXT_APPLICATIONJSEXTENSIONJSCORE_H

#include <memory>
#include <string>

#include "com/tessarine/service/js/ApplicationJSExtension.h"
#include "com/tessarine/service/js/JavaScriptServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

/*!
 @class ApplicationJSExtensionJSCore
 The application extension of the script service that runs games on the
 script engine, made by that service for itself. Every function name is
 answered by ApplicationJSExtension. As a listener of a script service it
 sends "forwardpageload" (the service's URL) when that service's page has
 loaded and "forwardpagefail" (the error's message) when it failed.

 Registered by name but not creatable by it. Main thread only.
*/
class ApplicationJSExtensionJSCore : public ApplicationJSExtension, public JavaScriptServiceListener {
    QPLX_CLASS_OBJECT
public:
    /*! scriptService: the service that made the extension. */
    explicit ApplicationJSExtensionJSCore(const SPJavaScriptService& scriptService);
    ~ApplicationJSExtensionJSCore() override;

    com::tessarine::core::SPObject makeCall(const std::string& functionName, const Arguments& arguments,
                            com::tessarine::core::SPError& error) override;

    void pageLoaded(const SPJavaScriptService& service) override;
    void pageFailed(const SPJavaScriptService& service, const com::tessarine::core::SPError& error) override;

    const SPJavaScriptService& getScriptService() const;

private:
    SPJavaScriptService scriptService;
};

typedef std::shared_ptr<ApplicationJSExtensionJSCore> SPApplicationJSExtensionJSCore;

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
