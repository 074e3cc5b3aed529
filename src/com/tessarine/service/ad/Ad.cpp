#include "com/tessarine/service/ad/Ad.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::ad::Ad);

namespace com {
namespace tessarine {
namespace service {
namespace ad {

Ad::~Ad() = default;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
