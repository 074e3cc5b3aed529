#include "com/tessarine/service/splash/SplashServiceListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::splash::SplashServiceListener);

namespace com {
namespace tessarine {
namespace service {
namespace splash {

SplashServiceListener::~SplashServiceListener() = default;

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com
