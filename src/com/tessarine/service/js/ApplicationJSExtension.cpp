#include "com/tessarine/service/js/ApplicationJSExtension.h"

#include "com/tessarine/core/Exception.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

ApplicationJSExtension::ApplicationJSExtension() = default;

ApplicationJSExtension::~ApplicationJSExtension() = default;

core::SPObject ApplicationJSExtension::makeCall(const std::string&, const Arguments&, core::SPError&) {
    // Scripts read the message as the end of their exception text, so it carries no decoration.
    throw core::Exception("Unknown functionName");
}

std::string ApplicationJSExtension::getExtensionName() {
    return "QPLX_APP";
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
