#include "com/tessarine/service/social/SocialServiceListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::social::SocialServiceListener);

namespace com {
namespace tessarine {
namespace service {
namespace social {

SocialServiceListener::~SocialServiceListener() = default;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
