#include "com/tessarine/service/social/SocialGamingService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::social::SocialGamingService);

namespace com {
namespace tessarine {
namespace service {
namespace social {

SocialGamingService::~SocialGamingService() = default;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
