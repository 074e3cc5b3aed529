// The application extension's web dialogs: pages shown over the game and driven from its script.

#include "com/tessarine/service/js/ApplicationJSExtension.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

core::SPObject ApplicationJSExtension::createWebDialog(const Arguments&, core::SPError&) {
    throwUnknownFunction();
}

bool ApplicationJSExtension::makeWebDialogCall(const std::string&, const Arguments&) {
    return false;
}

void ApplicationJSExtension::endWebDialogs() {
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
