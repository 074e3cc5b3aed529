#include "com/tessarine/service/box2d/Box2DService.h"

#include "com/tessarine/core/ClassRegistration.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

Box2DService::~Box2DService() = default;

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

QPLX_REGISTER_INTERFACE(com::tessarine::service::box2d::Box2DService);
