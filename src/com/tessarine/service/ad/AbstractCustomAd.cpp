/*
 * Holds the custom-ad listeners and native view of an ad, and turns each notify call into one
 * AdEvent that all those listeners share. These listeners are a separate list from the AdListeners
 * kept by AbstractAd, so telling one list does not tell the other.
 */
#include "com/tessarine/service/ad/AbstractCustomAd.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::ad::AbstractCustomAd)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AbstractCustomAd::AbstractCustomAd() = default;

AbstractCustomAd::~AbstractCustomAd() = default;

// Clears only the list added at this level, then lets AbstractAd forget its own listeners.
void AbstractCustomAd::release() {
    customListeners.clear();
    AbstractAd::release();
}

void AbstractCustomAd::addCustomAdListener(const SPCustomAdListener& listener) {
    if (!listener) {
        QPLX_THROW(core::NullPointerException, "The given customAdListener cannot be null");
    }
    customListeners.add(listener);
}

void AbstractCustomAd::removeCustomAdListener(const SPCustomAdListener& listener) {
    customListeners.remove(listener);
}

core::SPVoidPointer AbstractCustomAd::getView() const {
    return view;
}

void AbstractCustomAd::setView(const core::SPVoidPointer& view) {
    this->view = view;
}

void AbstractCustomAd::notifyCustomAdLoaded(const SPAdInfo& info) {
    // The info travels in the event alone; nothing is stored here, so a listener that needs it
    // later must keep it.
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>(), info);
    tell(customListeners, &CustomAdListener::customAdLoaded, event);
}

void AbstractCustomAd::notifyCustomAdFailed() {
    // Built without info, so getAdInfo on this event returns null.
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>());
    tell(customListeners, &CustomAdListener::customAdFailed, event);
}

void AbstractCustomAd::notifyCustomAdActionBegan() {
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>());
    tell(customListeners, &CustomAdListener::customAdActionBegan, event);
}

void AbstractCustomAd::notifyCustomAdActionEnded() {
    const SPAdEvent event = std::make_shared<AdEvent>(getSPThis<core::Object>());
    tell(customListeners, &CustomAdListener::customAdActionEnded, event);
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
