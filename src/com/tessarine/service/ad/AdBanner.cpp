#include "com/tessarine/service/ad/AdBanner.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::AdBanner);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AdBanner::~AdBanner() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
