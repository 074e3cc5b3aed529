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
    : client(client), adUnitId(adUnitId), viewController(viewController), refreshTimeMs(refresh * 1000) {
    QPLX_LOG_INFO("Fullscreen refresh time: %d", refreshTimeMs);
}

IOSMoPubFullScreen::~IOSMoPubFullScreen() = default;

void IOSMoPubFullScreen::setCustomAdServiceManager(
    const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager) {
    custom.setManager(manager);
}

void IOSMoPubFullScreen::prepare() {
    interstitialController = client->getInterstitial(adUnitId);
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
    if (const auto adopted = std::dynamic_pointer_cast<AdFullScreen>(custom.get())) {
        adopted->show();
    } else if (interstitialController && interstitialController->isReady()) {
        interstitialController->present();
    } else if (interstitialController) {
        interstitialController->loadAd();
    }
}

void IOSMoPubFullScreen::release() {
    // The delegate may hold the last other reference.
    const std::shared_ptr<IOSMoPubFullScreen> self = getSPThis<IOSMoPubFullScreen>();
    custom.release();
    if (interstitialController) {
        interstitialController->setDelegate(std::weak_ptr<::platform::AdInterstitial::Delegate>());
        interstitialController.reset();
    }
    delegate.reset();
    AbstractAd::release();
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
        customAdFailed(std::make_shared<AdEvent>(std::dynamic_pointer_cast<::com::tessarine::core::Object>(adopted)));
    }
}

void IOSMoPubFullScreen::customAdLoaded(const SPAdEvent& event) {
    notifyAdReady(event->getAdInfo());
    if (interstitialController) {
        interstitialController->customEventDidLoadAd();
    }
}

void IOSMoPubFullScreen::customAdFailed(const SPAdEvent& event) {
    if (custom.isAdopted(event->getSource())) {
        custom.drop(getSPThis<::com::tessarine::service::ad::CustomAdListener>());
    }
    const std::weak_ptr<IOSMoPubFullScreen> fullScreen = getSPThis<IOSMoPubFullScreen>();
    custom.scheduleReport(refreshTimeMs / 1000, [fullScreen]() {
        const auto alive = fullScreen.lock();
        if (alive && alive->interstitialController) {
            alive->interstitialController->customEventDidFailToLoadAd();
        }
    });
}

::com::tessarine::core::SPClass IOSMoPubFullScreen::getClass() const {
    return AbstractAd::getClass();
}

void IOSMoPubFullScreen::interstitialDidLoadAd() {
    notifyAdReady(std::make_shared<AdInfo>("mopub", 0, 0));
}

void IOSMoPubFullScreen::interstitialWillAppear() {
    notifyAdShown();
}

void IOSMoPubFullScreen::interstitialWillDisappear() {
    notifyAdHidden();
    if (interstitialController && !interstitialController->isReady()) {
        interstitialController->loadAd();
    }
}

void IOSMoPubFullScreen::onCustomEvent(const std::string& networkName) {
    const bool adopted = custom.adopt(
        networkName,
        [](::com::tessarine::service::ad::AbstractAdService& service) {
            return std::dynamic_pointer_cast<::com::tessarine::service::ad::Ad>(service.createAdFullScreen(nullptr));
        },
        getSPThis<::com::tessarine::service::ad::CustomAdListener>());
    if (!adopted && interstitialController) {
        interstitialController->customEventDidFailToLoadAd();
    }
}

std::shared_ptr<::platform::AdInterstitial> IOSMoPubFullScreen::getInterstitialController() const {
    return interstitialController;
}

uint32 IOSMoPubFullScreen::getRefreshTimeMs() const {
    return refreshTimeMs;
}

const std::string& IOSMoPubFullScreen::getAdUnitId() const {
    return adUnitId;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
