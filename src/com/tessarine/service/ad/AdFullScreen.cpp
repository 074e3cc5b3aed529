#include "com/tessarine/service/ad/AdFullScreen.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::AdFullScreen);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AdFullScreen::~AdFullScreen() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
