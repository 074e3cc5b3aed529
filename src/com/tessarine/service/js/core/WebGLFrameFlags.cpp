#include "com/tessarine/service/js/core/WebGLFrameFlags.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

bool WebGLFrameFlags::drewThisFrame = false;
bool WebGLFrameFlags::clearOwed = false;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
