#include "com/tessarine/core/location/CompassListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

CompassListener::~CompassListener() = default;

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
