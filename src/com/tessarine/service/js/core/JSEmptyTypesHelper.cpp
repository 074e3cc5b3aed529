#include "com/tessarine/service/js/core/JSEmptyTypesHelper.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

const char JSEmptyTypesHelper::JSHTMLVideoElement[] = "HTMLVideoElement";

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
