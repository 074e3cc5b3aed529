/*
 * Holds what banners and full-screen ads share: adopting a custom ad on the network's event,
 * reporting its failure and releasing in order. Subclasses supply makeCustomAd,
 * tellCustomEventFailed and releasePlatformObjects, while the ad itself listens to the custom ad.
 * It must be owned by a shared pointer, since these steps use getSPThis.
 */
#include "ios/com/tessarine/service/ad/MoPubAd.h"

#include "com/tessarine/core/Logger.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

using ::com::tessarine::service::ad::CustomAdListener;

// refresh comes in seconds: 15 is kept as 15000 milliseconds.
MoPubAd::MoPubAd(const std::shared_ptr<::platform::AdClient>& client, const SPViewController& viewController,
                 const std::string& adUnitId, uint32 refresh, const char* kind)
    : client(client), adUnitId(adUnitId), viewController(viewController), refreshTimeMs(refresh * 1000) {
    QPLX_LOG_INFO(std::string(kind) + " refresh time: %d", refreshTimeMs);
}

MoPubAd::~MoPubAd() = default;

void MoPubAd::setCustomAdServiceManager(
    const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager) {
    custom.setManager(manager);
}

void MoPubAd::release() {
    // The delegate may hold the last other reference.
    const std::shared_ptr<MoPubAd> self = getSPThis<MoPubAd>();
    // Waiting reports are cancelled and the custom ad is let go while the platform objects still
    // exist.
    custom.release(self);
    releasePlatformObjects();
    AbstractAd::release();
}

void MoPubAd::customAdFailed(const ::com::tessarine::service::ad::SPAdEvent& event) {
    // A failure from an ad no longer adopted leaves the current one in place, yet is still
    // reported.
    if (custom.isAdopted(event->getSource())) {
        custom.drop(getSPThis<CustomAdListener>());
    }
    // Held weakly, so a waiting report does not keep the ad alive.
    const std::weak_ptr<MoPubAd> ad = getSPThis<MoPubAd>();
    custom.scheduleReport(refreshTimeMs / 1000, [ad]() {
        if (const auto alive = ad.lock()) {
            alive->tellCustomEventFailed();
        }
    });
}

void MoPubAd::onCustomEvent(const std::string& networkName) {
    const bool adopted = custom.adopt(
        networkName,
        [this](::com::tessarine::service::ad::AbstractAdService& service) { return makeCustomAd(service); },
        getSPThis<CustomAdListener>());
    if (!adopted) {
        // Told at once, unlike a later failure, which waits for the refresh time.
        tellCustomEventFailed();
    }
}

::com::tessarine::core::SPClass MoPubAd::getClass() const {
    return AbstractAd::getClass();
}

uint32 MoPubAd::getRefreshTimeMs() const {
    return refreshTimeMs;
}

const std::string& MoPubAd::getAdUnitId() const {
    return adUnitId;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
