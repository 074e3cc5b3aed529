#include "com/tessarine/service/ad/CustomAdListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::CustomAdListener);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

CustomAdListener::~CustomAdListener() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
