#include "com/tessarine/service/store/StoreServiceListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::store::StoreServiceListener);

namespace com {
namespace tessarine {
namespace service {
namespace store {

StoreServiceListener::~StoreServiceListener() = default;

} // namespace store
} // namespace service
} // namespace tessarine
} // namespace com
