#include "com/tessarine/core/util/Preferences.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::Preferences);

namespace com {
namespace tessarine {
namespace core {
namespace util {

Preferences::~Preferences() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
