#include "com/tessarine/core/location/LocationListener.h"

#include "com/tessarine/core/ClassRegistration.h"
QPLX_REGISTER_INTERFACE(com::tessarine::core::location::LocationListener);

namespace com {
namespace tessarine {
namespace core {
namespace location {

LocationListener::~LocationListener() = default;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
