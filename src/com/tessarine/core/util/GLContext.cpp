#include "com/tessarine/core/util/GLContext.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::GLContext);

namespace com {
namespace tessarine {
namespace core {
namespace util {

GLContext::~GLContext() = default;

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
