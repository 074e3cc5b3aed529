/*
 * Carries the ad as the event's source and, optionally, a shared AdInfo to the listeners.
 */
#include "com/tessarine/service/ad/AdEvent.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/service/ad/AdInfo.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::ad::AdEvent)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

// Leaves adInfo null, so a listener must test getAdInfo before using it.
AdEvent::AdEvent(const core::SPObject& source) : core::Event(source) {
}

AdEvent::AdEvent(const core::SPObject& source, const std::shared_ptr<AdInfo>& adInfo)
    : core::Event(source), adInfo(adInfo) {
}

AdEvent::~AdEvent() = default;

std::shared_ptr<AdInfo> AdEvent::getAdInfo() const {
    return adInfo;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
