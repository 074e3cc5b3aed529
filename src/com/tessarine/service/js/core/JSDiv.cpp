#include "com/tessarine/service/js/core/JSDiv.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSDiv* JSDiv::sharedInstance = nullptr;

JSDiv::JSDiv() : JSLayoutElement("div", "HTMLDivElement") {}

JSDiv* JSDiv::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSDiv::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
