#include "com/tessarine/service/social/SocialService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::social::SocialService);

namespace com {
namespace tessarine {
namespace service {
namespace social {

SocialService::~SocialService() = default;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
