#include "com/tessarine/service/social/SocialGamingServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

SocialGamingServiceListener::~SocialGamingServiceListener() = default;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
