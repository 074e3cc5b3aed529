#include "com/tessarine/service/js/ContextDestroyListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

ContextDestroyListener::~ContextDestroyListener() = default;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
