#include "com/tessarine/service/ad/CustomAd.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::CustomAd);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

CustomAd::~CustomAd() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
