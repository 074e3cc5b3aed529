/*
 * Holds what ads share: the listeners and the latest ad information. The notify methods each build
 * one event with this ad as its source and pass it on to the listeners.
 */
#include "com/tessarine/service/ad/AbstractAd.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::ad::AbstractAd)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AbstractAd::AbstractAd() = default;

AbstractAd::~AbstractAd() = default;

// Drops the listeners only; the stored ad information stays readable through getAdInfo.
void AbstractAd::release() {
    listeners.clear();
}

void AbstractAd::addAdListener(const SPAdListener& listener) {
    // Refusing null here, before the list changes, reports the mistake to the caller that made it.
    if (!listener) {
        QPLX_THROW(core::NullPointerException, "The given adListener cannot be null");
    }
    listeners.add(listener);
}

void AbstractAd::removeAdListener(const SPAdListener& listener) {
    listeners.remove(listener);
}

SPAdInfo AbstractAd::getAdInfo() {
    return adInfo;
}

void AbstractAd::notifyAdShown() {
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>());
    tell(listeners, &AdListener::onAdShown, event);
}

void AbstractAd::notifyAdHidden() {
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>());
    tell(listeners, &AdListener::onAdHidden, event);
}

void AbstractAd::notifyAdReady(const SPAdInfo& info) {
    // Stored before the listeners are told, so one that calls getAdInfo from onAdReady already
    // gets the new information.
    adInfo = info;
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>(), info);
    tell(listeners, &AdListener::onAdReady, event);
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
