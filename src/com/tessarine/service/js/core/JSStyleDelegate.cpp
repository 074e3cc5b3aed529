#include "com/tessarine/service/js/core/JSStyleDelegate.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSStyleDelegate::~JSStyleDelegate() = default;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
