/*
 * Presents full-screen ads, either the network's own through the client's interstitial controller
 * or an adopted custom ad, which takes precedence in requests and in show. prepare must come
 * first, since it gets the controller and ties the delegate to it. Events of either kind become
 * listener notices, and for a custom ad the controller is told as well. After release the
 * controller is empty, and the methods that use it skip it.
 */
#include "ios/com/tessarine/service/ad/IOSMoPubFullScreen.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/ad/AdEvent.h"
#include "com/tessarine/service/ad/AdInfo.h"
#include "ios/com/tessarine/service/ad/MoPubFullScreenDelegate.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

namespace {

using ::com::tessarine::service::ad::AdEvent;
using ::com::tessarine::service::ad::AdFullScreen;
using ::com::tessarine::service::ad::AdInfo;
using ::com::tessarine::service::ad::SPAdEvent;

} // namespace

IOSMoPubFullScreen::IOSMoPubFullScreen(const std::shared_ptr<::platform::AdClient>& client,
                                       const SPViewController& viewController, const std::string& adUnitId,
                                       uint32 refresh)
    : MoPubAd(client, viewController, adUnitId, refresh, "Fullscreen") {
}

IOSMoPubFullScreen::~IOSMoPubFullScreen() = default;

void IOSMoPubFullScreen::prepare() {
    interstitialController = client->getInterstitial(adUnitId);
    // Needs an owning shared pointer to this ad, hence outside the constructor.
    delegate = std::make_shared<MoPubFullScreenDelegate>(getSPThis<IOSMoPubFullScreen>(), viewController);
    interstitialController->setDelegate(delegate);
}

void IOSMoPubFullScreen::requestAd() {
    if (const auto adopted = custom.get()) {
        adopted->requestAd();
    } else if (interstitialController) {
        interstitialController->loadAd();
    }
}

void IOSMoPubFullScreen::show() {
    // A custom ad that is no AdFullScreen casts to null, and the network's controller is used
    // instead.
    if (const auto adopted = std::dynamic_pointer_cast<AdFullScreen>(custom.get())) {
        adopted->show();
    } else if (interstitialController && interstitialController->isReady()) {
        interstitialController->present();
    } else if (interstitialController) {
        // Nothing appears from this call: it only starts a load, and show must be called again
        // once the ad is ready.
        interstitialController->loadAd();
    }
}

void IOSMoPubFullScreen::releasePlatformObjects() {
    if (interstitialController) {
        interstitialController->setDelegate(std::weak_ptr<::platform::AdInterstitial::Delegate>());
        interstitialController.reset();
    }
    // Ends the cycle in which ad and delegate hold each other.
    delegate.reset();
}

void IOSMoPubFullScreen::customAdActionBegan(const SPAdEvent&) {
    notifyAdShown();
    if (interstitialController) {
        interstitialController->customEventActionWillBegin();
    }
}

void IOSMoPubFullScreen::customAdActionEnded(const SPAdEvent&) {
    notifyAdHidden();
    // The dismissed custom ad is done with: dropped, and reported failed so that the network serves the next.
    if (const auto adopted = custom.get()) {
        // The ad itself is the event's source, so customAdFailed finds it adopted and drops it.
        // With a refresh of 15 seconds the failure reaches the controller 15 seconds later. A
        // listener that released this ad in the notice above leaves nothing adopted, and the step
        // is skipped.
        customAdFailed(std::make_shared<AdEvent>(std::dynamic_pointer_cast<::com::tessarine::core::Object>(adopted)));
    }
}

void IOSMoPubFullScreen::customAdLoaded(const SPAdEvent& event) {
    notifyAdReady(event->getAdInfo());
    if (interstitialController) {
        interstitialController->customEventDidLoadAd();
    }
}

::com::tessarine::service::ad::SPAd
IOSMoPubFullScreen::makeCustomAd(::com::tessarine::service::ad::AbstractAdService& service) {
    return std::dynamic_pointer_cast<::com::tessarine::service::ad::Ad>(service.createAdFullScreen(nullptr));
}

::com::tessarine::core::SPClass IOSMoPubFullScreen::getClass() const {
    return MoPubAd::getClass();
}

void IOSMoPubFullScreen::tellCustomEventFailed() {
    if (interstitialController) {
        interstitialController->customEventDidFailToLoadAd();
    }
}

void IOSMoPubFullScreen::interstitialDidLoadAd() {
    notifyAdReady(std::make_shared<AdInfo>("mopub", 0, 0));
}

void IOSMoPubFullScreen::interstitialWillAppear() {
    notifyAdShown();
}

void IOSMoPubFullScreen::interstitialWillDisappear() {
    notifyAdHidden();
    // An ad that is still ready is kept for the next show. The controller is checked because a
    // listener may have released this ad during the notice.
    if (interstitialController && !interstitialController->isReady()) {
        interstitialController->loadAd();
    }
}

std::shared_ptr<::platform::AdInterstitial> IOSMoPubFullScreen::getInterstitialController() const {
    return interstitialController;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
