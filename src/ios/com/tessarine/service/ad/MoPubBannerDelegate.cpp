/*
 * Relays the banner view's load, modal-view and custom-event callbacks to the banner,
 * synchronously and with no state of its own in between. A failed load stops here, so the banner
 * is not told of it.
 */
#include "ios/com/tessarine/service/ad/MoPubBannerDelegate.h"

#include "ios/com/tessarine/service/ad/IOSMoPubBanner.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

// The banner must not be null, as the callbacks below use it unchecked. Both pointers are const: a
// delegate serves one banner for its whole life.
MoPubBannerDelegate::MoPubBannerDelegate(const std::shared_ptr<IOSMoPubBanner>& banner,
                                         const std::shared_ptr<core::framework::QPLXUIViewController>& viewController)
    : obj(banner), viewController(viewController) {
}

MoPubBannerDelegate::~MoPubBannerDelegate() = default;

std::shared_ptr<core::framework::QPLXUIViewController>
MoPubBannerDelegate::viewControllerForPresentingModalView() const {
    return viewController;
}

void MoPubBannerDelegate::adViewDidLoadAd() {
    obj->adViewDidLoadAd();
}

void MoPubBannerDelegate::adViewDidFailToLoadAd() {
}

void MoPubBannerDelegate::willPresentModalView() {
    obj->willPresentModalView();
}

void MoPubBannerDelegate::didDismissModalView() {
    obj->didDismissModalView();
}

void MoPubBannerDelegate::customEvent(const std::string& networkName) {
    obj->onCustomEvent(networkName);
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
