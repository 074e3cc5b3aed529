/*
 * Empty bodies for the application notices: delivering one to a plain adapter changes nothing and
 * keeps no reference to the event, which lets the application reuse the event's memory afterwards.
 * An override has no need to call the version here, since it does no work.
 */
#include "com/tessarine/core/framework/ApplicationAdapter.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::core::framework::ApplicationAdapter)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

void ApplicationAdapter::applicationLaunched(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationFinished(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationDeactivating(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationSuspended(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationActivatingFromSuspension(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationActivated(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationTick(const SPApplicationEvent&) {
}
void ApplicationAdapter::applicationEvent(const SPApplicationEvent&) {
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
