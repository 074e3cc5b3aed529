#include "com/tessarine/service/ad/AdService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::AdService);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AdService::~AdService() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
