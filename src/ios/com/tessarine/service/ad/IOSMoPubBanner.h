#ifndef IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBBANNER_H
#define IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBBANNER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/service/ad/AdBanner.h"
#include "ios/com/tessarine/service/ad/MoPubAd.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

class MoPubBannerDelegate;

/*!
 @class IOSMoPubBanner
 A banner of the ad network, shown in the application's view through the
 client's banner view (728 x 90 points asked for on a tablet, 320 x 50 on
 other devices). Callers place it in device pixels; the view works in
 points, the screen scale apart. It shows only once an ad has loaded. A
 custom network's ad it adopted (MoPubAd) reports to the client through
 the view; a loaded one with a view becomes the view's content. Its
 delegate keeps it alive until release. Main thread only.
*/
class IOSMoPubBanner : public MoPubAd, public ::com::tessarine::service::ad::AdBanner {
public:
    /*! refresh in seconds. Logs "Banner refresh time: %d" with it in milliseconds. */
    IOSMoPubBanner(const std::shared_ptr<::platform::AdClient>& client, const SPViewController& viewController,
                   const std::string& adUnitId, uint32 refresh);
    ~IOSMoPubBanner() override;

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
    void customAdActionBegan(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdActionEnded(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdLoaded(const ::com::tessarine::service::ad::SPAdEvent& event) override;

    /*! MoPubAd's class, whichever base asks. */
    ::com::tessarine::core::SPClass getClass() const override;

    // ---- The client's callbacks, through the delegate ----
    void adViewDidLoadAd();
    void willPresentModalView();
    void didDismissModalView();

    /*! The client's view; empty before prepare and after release. */
    std::shared_ptr<::platform::AdBannerView> getAdView() const;
    SPViewController getViewController() const;

protected:
    ::com::tessarine::service::ad::SPAd
    makeCustomAd(::com::tessarine::service::ad::AbstractAdService& service) override;
    void tellCustomEventFailed() override;
    void releasePlatformObjects() override;

private:
    // The view takes the rectangle as its frame and centre.
    void placeView();
    float32 screenScale() const;

    std::shared_ptr<::platform::AdBannerView> adView;
    std::shared_ptr<MoPubBannerDelegate> delegate;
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
