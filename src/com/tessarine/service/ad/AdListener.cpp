#include "com/tessarine/service/ad/AdListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::AdListener);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AdListener::~AdListener() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
