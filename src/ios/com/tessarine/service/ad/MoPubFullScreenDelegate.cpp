/*
 * Relays the interstitial's loaded, will-appear, will-disappear and custom-event callbacks to the
 * full-screen ad, synchronously. Failure to load, expiry and the two "did" callbacks end here, so
 * the ad learns of a transition only as it begins.
 */
#include "ios/com/tessarine/service/ad/MoPubFullScreenDelegate.h"

#include "ios/com/tessarine/service/ad/IOSMoPubFullScreen.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

// The ad must not be null, as the relaying callbacks use it unchecked. Holding the view controller
// keeps it alive as long as the delegate.
MoPubFullScreenDelegate::MoPubFullScreenDelegate(
    const std::shared_ptr<IOSMoPubFullScreen>& fullScreen,
    const std::shared_ptr<core::framework::QPLXUIViewController>& viewController)
    : obj(fullScreen), viewController(viewController) {
}

MoPubFullScreenDelegate::~MoPubFullScreenDelegate() = default;

void MoPubFullScreenDelegate::interstitialDidLoadAd() {
    obj->interstitialDidLoadAd();
}

void MoPubFullScreenDelegate::interstitialDidFailToLoadAd() {
}

void MoPubFullScreenDelegate::interstitialWillAppear() {
    obj->interstitialWillAppear();
}

void MoPubFullScreenDelegate::interstitialDidAppear() {
}

void MoPubFullScreenDelegate::interstitialWillDisappear() {
    obj->interstitialWillDisappear();
}

void MoPubFullScreenDelegate::interstitialDidDisappear() {
}

void MoPubFullScreenDelegate::interstitialDidExpire() {
}

void MoPubFullScreenDelegate::customEvent(const std::string& networkName) {
    obj->onCustomEvent(networkName);
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
