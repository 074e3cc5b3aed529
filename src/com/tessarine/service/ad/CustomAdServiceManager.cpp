#include "com/tessarine/service/ad/CustomAdServiceManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::CustomAdServiceManager);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

CustomAdServiceManager::~CustomAdServiceManager() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
