#include "com/tessarine/service/js/core/JSSpan.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSSpan::JSSpan() : JSBindingClass("span", "HTMLSpanElement") {
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
