#include "com/tessarine/core/location/CompassManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::location::CompassManager);

namespace com {
namespace tessarine {
namespace core {
namespace location {

CompassManager::~CompassManager() = default;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
