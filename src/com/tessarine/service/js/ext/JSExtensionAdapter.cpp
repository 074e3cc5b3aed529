#include "com/tessarine/service/js/ext/JSExtensionAdapter.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

JSExtensionAdapter::JSExtensionAdapter() : WebKitNode("JSExtension") {}

JSExtensionAdapter::~JSExtensionAdapter() = default;

bool JSExtensionAdapter::isEventSupported(const std::string&) {
    return true;
}

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
