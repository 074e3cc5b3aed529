#include "com/tessarine/core/util/ResourceManagerDelegate.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::ResourceManagerDelegate);

namespace com {
namespace tessarine {
namespace core {
namespace util {

ResourceManagerDelegate::~ResourceManagerDelegate() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
