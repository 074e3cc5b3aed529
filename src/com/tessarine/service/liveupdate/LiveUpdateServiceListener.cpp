/*
 * Registers the listener interface with the class system and anchors its virtual destructor here,
 * so implementations are destroyed correctly through a LiveUpdateServiceListener pointer.
 */
#include "com/tessarine/service/liveupdate/LiveUpdateServiceListener.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::liveupdate::LiveUpdateServiceListener);

namespace com {
namespace tessarine {
namespace service {
namespace liveupdate {

LiveUpdateServiceListener::~LiveUpdateServiceListener() = default;

} // namespace liveupdate
} // namespace service
} // namespace tessarine
} // namespace com
