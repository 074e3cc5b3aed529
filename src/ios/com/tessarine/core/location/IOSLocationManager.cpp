#include "ios/com/tessarine/core/location/IOSLocationManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::location::IOSLocationManager)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace location {

IOSLocationManager::IOSLocationManager() = default;

IOSLocationManager::~IOSLocationManager() = default;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
