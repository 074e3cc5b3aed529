#ifndef IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBBANNER_H
#define IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBBANNER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/service/ad/AbstractAd.h"
#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
#include "com/tessarine/service/ad/AdBanner.h"
#include "com/tessarine/service/ad/CustomAdListener.h"
#include "ios/com/tessarine/service/ad/AdoptedCustomAd.h"
#include "platform/AdClient.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {
class QPLXUIViewController;
} // namespace framework
} // namespace core
namespace service {
namespace ad {

class MoPubBannerDelegate;

/*!
 @class IOSMoPubBanner
 A banner of the ad network, shown in the application's view through the
 client's banner view (728 x 90 points asked for on a tablet, 320 x 50 on
 other devices). Callers place it in device pixels; the view works in
 points, the screen scale apart. It shows only once an ad has loaded. When
 the network asks for a custom network's ad, the banner adopts one from the
 service registered for that network and reports its outcome to the client;
 a failing custom ad is reported after the refresh time, unless the banner
 is released first. Its delegate keeps it alive until release. Main thread
 only.
*/
class IOSMoPubBanner : public ::com::tessarine::service::ad::AbstractAd,
                       public ::com::tessarine::service::ad::AdBanner,
                       public ::com::tessarine::service::ad::CustomAdListener {
public:
    typedef std::shared_ptr<core::framework::QPLXUIViewController> SPViewController;

    /*! refresh in seconds. Logs "Banner refresh time: %d" with it in milliseconds. */
    IOSMoPubBanner(const std::shared_ptr<::platform::AdClient>& client, const SPViewController& viewController,
                   const std::string& adUnitId, uint32 refresh);
    ~IOSMoPubBanner() override;

    void setCustomAdServiceManager(const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager);

    /*! Makes the delegate and the client's banner view, test mode off. */
    void prepare() override;
    /*! The adopted custom ad's request, or the view's refresh. */
    void requestAd() override;
    /*! The rectangle in pixels; the view's frame and centre follow at once, shown or not. */
    void setRectangle(const ::com::tessarine::core::Rectangle& rectangle) override;
    /*! The view's origin and its ad content's size, in pixels; zeros without a view. */
    ::com::tessarine::core::Rectangle getRectangle() override;
    /*! Nothing before the first ad; then the shown notice, and the view in the application's view at its place. */
    void show() override;
    /*! The hidden notice, and the view out of the application's view. */
    void hide() override;
    /*! Gives up the custom ad, the view, the delegate, the waiting reports and the listeners. */
    void release() override;

    void customAdActionBegan(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdActionEnded(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdLoaded(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdFailed(const ::com::tessarine::service::ad::SPAdEvent& event) override;

    /*! The class of AbstractAd: this class is not registered. */
    ::com::tessarine::core::SPClass getClass() const override;

    // ---- The client's callbacks, through the delegate ----
    void adViewDidLoadAd();
    void willPresentModalView();
    void didDismissModalView();
    void onCustomEvent(const std::string& networkName);

    /*! The client's view; empty before prepare and after release. */
    std::shared_ptr<::platform::AdBannerView> getAdView() const;
    SPViewController getViewController() const;
    uint32 getRefreshTimeMs() const;
    const std::string& getAdUnitId() const;

private:
    // The view takes the rectangle as its frame and centre.
    void placeView();
    float32 screenScale() const;

    const std::shared_ptr<::platform::AdClient> client;
    std::shared_ptr<::platform::AdBannerView> adView;
    std::shared_ptr<MoPubBannerDelegate> delegate;
    AdoptedCustomAd custom;
    const std::string adUnitId;
    const SPViewController viewController;
    const uint32 refreshTimeMs;
    // In points.
    ::com::tessarine::core::Rectangle rectangle;
    bool loaded;
};

typedef std::shared_ptr<IOSMoPubBanner> SPIOSMoPubBanner;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
