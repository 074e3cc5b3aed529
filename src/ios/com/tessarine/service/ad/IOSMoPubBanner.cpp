/*
 * Puts a banner into the application's view and turns the events of the client's banner view, or
 * of an adopted custom ad, into listener notices. prepare must run before use, as it makes the
 * view and the delegate that brings the view's events here. A load from either source sets loaded,
 * without which show does nothing. Positions are kept in points and converted from and to pixels
 * by the screen scale. Release drops the view, and a listener may release the banner during a
 * notice, so the view is checked again after one.
 */
#include "ios/com/tessarine/service/ad/IOSMoPubBanner.h"

#include <cmath>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/service/ad/AbstractCustomAd.h"
#include "com/tessarine/service/ad/AdInfo.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "ios/com/tessarine/service/ad/MoPubBannerDelegate.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

namespace {

using ::com::tessarine::core::Rectangle;
using ::com::tessarine::service::ad::AbstractCustomAd;
using ::com::tessarine::service::ad::AdInfo;
using ::com::tessarine::service::ad::SPAdEvent;

// In points: at a screen scale of 2 the tablet banner covers 1456 x 180 pixels.
const ::platform::AdBannerView::Size TABLET_BANNER = {728, 90};
const ::platform::AdBannerView::Size PHONE_BANNER = {320, 50};

} // namespace

IOSMoPubBanner::IOSMoPubBanner(const std::shared_ptr<::platform::AdClient>& client,
                               const SPViewController& viewController, const std::string& adUnitId, uint32 refresh)
    : MoPubAd(client, viewController, adUnitId, refresh, "Banner"), rectangle(0, 0, 0, 0), loaded(false) {
}

IOSMoPubBanner::~IOSMoPubBanner() = default;

void IOSMoPubBanner::prepare() {
    // getSPThis needs an owning shared pointer, so this cannot be done in the constructor. The
    // view gets the delegate weakly, and the member is what keeps it alive.
    delegate = std::make_shared<MoPubBannerDelegate>(getSPThis<IOSMoPubBanner>(), viewController);
    const bool tablet = core::framework::IOSSystemInfo::isIPad(core::framework::IOSSystemInfo::getDeviceModel());
    adView = client->createBannerView(adUnitId, tablet ? TABLET_BANNER : PHONE_BANNER);
    adView->setDelegate(delegate);
    adView->setTestMode(false);
}

void IOSMoPubBanner::requestAd() {
    if (const auto adopted = custom.get()) {
        adopted->requestAd();
    } else if (adView) {
        adView->refresh();
    }
}

void IOSMoPubBanner::setRectangle(const Rectangle& pixels) {
    const float32 scale = screenScale();
    // At scale 2, pixels (0, 100, 640, 100) become points (0, 50, 320, 50).
    rectangle = Rectangle(pixels.origin.x / scale, pixels.origin.y / scale, pixels.size.width / scale,
                          pixels.size.height / scale);
    placeView();
}

Rectangle IOSMoPubBanner::getRectangle() {
    if (!adView) {
        return Rectangle(0, 0, 0, 0);
    }
    const float32 scale = screenScale();
    const ::platform::AdBannerView::Frame frame = adView->getFrame();
    const ::platform::AdBannerView::Size content = adView->getContentSize();
    // The size is the ad content's, not the one last set: with the view at (0, 50), content of 300
    // x 50 and scale 2 the answer is (0, 100, 600, 100).
    return Rectangle(scale * frame.x, scale * frame.y, scale * content.width, scale * content.height);
}

void IOSMoPubBanner::show() {
    if (!loaded) {
        return;
    }
    notifyAdShown();
    // A listener may have released the banner meanwhile.
    if (adView) {
        if (!adView->isInView()) {
            adView->addToView();
        }
        placeView();
    }
}

void IOSMoPubBanner::hide() {
    // The notice goes out whether or not the view was showing; loaded is kept, so show works again
    // without a new request.
    notifyAdHidden();
    if (adView) {
        adView->removeFromView();
    }
}

void IOSMoPubBanner::releasePlatformObjects() {
    if (adView) {
        // Detached first, so a view still held elsewhere no longer calls back.
        adView->setDelegate(std::weak_ptr<::platform::AdBannerView::Delegate>());
        adView.reset();
    }
    // Banner and delegate hold each other; this breaks the cycle.
    delegate.reset();
}

void IOSMoPubBanner::customAdActionBegan(const SPAdEvent&) {
    notifyAdShown();
    if (adView) {
        adView->customEventActionWillBegin();
    }
}

void IOSMoPubBanner::customAdActionEnded(const SPAdEvent&) {
    notifyAdHidden();
    if (adView) {
        adView->customEventActionDidEnd();
    }
}

void IOSMoPubBanner::customAdLoaded(const SPAdEvent& event) {
    loaded = true;
    if (!adView) {
        return;
    }
    // The client hears of the load first, then gets the content. A custom ad without a native view
    // changes no content and sends no ready notice.
    adView->customEventDidLoadAd();
    const auto source = std::dynamic_pointer_cast<AbstractCustomAd>(event->getSource());
    const auto view = source ? source->getView() : nullptr;
    if (view && view->getPointer()) {
        adView->setContentView(view->getPointer());
        notifyAdReady(event->getAdInfo());
    }
}

::com::tessarine::service::ad::SPAd
IOSMoPubBanner::makeCustomAd(::com::tessarine::service::ad::AbstractAdService& service) {
    // Null params leave the choice of unit to the service; a null result makes the adoption fail.
    return std::dynamic_pointer_cast<::com::tessarine::service::ad::Ad>(service.createAdBanner(nullptr));
}

::com::tessarine::core::SPClass IOSMoPubBanner::getClass() const {
    return MoPubAd::getClass();
}

void IOSMoPubBanner::tellCustomEventFailed() {
    if (adView) {
        adView->customEventDidFailToLoadAd();
    }
}

void IOSMoPubBanner::adViewDidLoadAd() {
    loaded = true;
    const float32 scale = screenScale();
    const ::platform::AdBannerView::Size content =
        adView ? adView->getContentSize() : ::platform::AdBannerView::Size{0, 0};
    // Listeners get pixels: 320 x 50 points at scale 3 are reported as 960 x 150.
    const uint32 width = ::com::tessarine::core::numberCast<uint32>(content.width * scale);
    const uint32 height = ::com::tessarine::core::numberCast<uint32>(content.height * scale);
    notifyAdReady(std::make_shared<AdInfo>("mopub", width, height));
}

void IOSMoPubBanner::willPresentModalView() {
    notifyAdShown();
}

void IOSMoPubBanner::didDismissModalView() {
    notifyAdHidden();
}

std::shared_ptr<::platform::AdBannerView> IOSMoPubBanner::getAdView() const {
    return adView;
}

IOSMoPubBanner::SPViewController IOSMoPubBanner::getViewController() const {
    return viewController;
}

void IOSMoPubBanner::placeView() {
    if (adView) {
        adView->setFrame({rectangle.origin.x, rectangle.origin.y, rectangle.size.width, rectangle.size.height});
        // The centre follows from the same rectangle: (0, 50, 320, 50) has it at (160, 75).
        adView->setCenter(rectangle.origin.x + rectangle.size.width / 2,
                          rectangle.origin.y + rectangle.size.height / 2);
    }
}

float32 IOSMoPubBanner::screenScale() const {
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    const auto info = application ? application->getSystemInfo() : nullptr;
    // Without an application or its system information, points and pixels count as equal.
    const float32 scale = info ? info->getScreenScale() : 1.0f;
    // A scale the screen cannot have would turn every rectangle into infinities.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
