#include "com/tessarine/service/debug/DebugService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::debug::DebugService);

namespace com {
namespace tessarine {
namespace service {
namespace debug {

const std::string DebugService::FPS = "FPS";

DebugService::~DebugService() = default;

} // namespace debug
} // namespace service
} // namespace tessarine
} // namespace com
