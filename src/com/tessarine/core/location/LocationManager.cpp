#include "com/tessarine/core/location/LocationManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::location::LocationManager);

namespace com {
namespace tessarine {
namespace core {
namespace location {

LocationManager::~LocationManager() = default;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
