#include "com/tessarine/service/js/core/JSSpan.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSSpan* JSSpan::sharedInstance = nullptr;

JSSpan::JSSpan() : JSLayoutElement("span", "HTMLSpanElement") {}

JSSpan* JSSpan::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSSpan::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
