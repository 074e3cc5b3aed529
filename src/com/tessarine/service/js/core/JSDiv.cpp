#include "com/tessarine/service/js/core/JSDiv.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSDiv::JSDiv() : JSBindingClass("div", "HTMLDivElement") {
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
