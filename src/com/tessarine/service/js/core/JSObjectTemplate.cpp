#include "com/tessarine/service/js/core/JSObjectTemplate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

void JSObjectTemplateEmptyFinalizer(JSObjectRef) {
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
