#include "ios_osx/com/tessarine/core/location/IOSAndOSXCompassManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager)

namespace ios_osx {
namespace com {
namespace tessarine {
namespace core {
namespace location {

IOSAndOSXCompassManager::IOSAndOSXCompassManager() = default;

IOSAndOSXCompassManager::~IOSAndOSXCompassManager() = default;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios_osx
