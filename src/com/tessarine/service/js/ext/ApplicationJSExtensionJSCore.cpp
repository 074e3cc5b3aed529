#include "com/tessarine/service/js/ext/ApplicationJSExtensionJSCore.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/JavaScriptService.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::ext::ApplicationJSExtensionJSCore)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

ApplicationJSExtensionJSCore::ApplicationJSExtensionJSCore(const SPJavaScriptService& scriptService)
    : scriptService(scriptService) {}

ApplicationJSExtensionJSCore::~ApplicationJSExtensionJSCore() = default;

core::SPObject ApplicationJSExtensionJSCore::makeCall(const std::string& functionName, const Arguments& arguments,
                                                      core::SPError& error) {
    return ApplicationJSExtension::makeCall(functionName, arguments, error);
}

void ApplicationJSExtensionJSCore::pageLoaded(const SPJavaScriptService& service) {
    notifyEventListeners("forwardpageload",
                         std::make_shared<core::String>(service ? service->getURL() : std::string()));
}

void ApplicationJSExtensionJSCore::pageFailed(const SPJavaScriptService&, const core::SPError& error) {
    notifyEventListeners("forwardpagefail",
                         std::make_shared<core::String>(error ? error->getMessage() : std::string()));
}

const SPJavaScriptService& ApplicationJSExtensionJSCore::getScriptService() const {
    return scriptService;
}

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
