#ifndef IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBFULLSCREEN_H
#define IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBFULLSCREEN_H

#include <memory>
#include <string>

#include "com/tessarine/service/ad/AdFullScreen.h"
#include "ios/com/tessarine/service/ad/MoPubAd.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

class MoPubFullScreenDelegate;

/*!
 @class IOSMoPubFullScreen
 A full-screen ad of the network, presented through the client's
 interstitial controller. show presents the ready ad, or asks for one when
 none is ready; a dismissed ad with none ready asks for the next. A custom
 network's ad it adopted (MoPubAd) reports to the client through the
 controller; a dismissed custom ad is dropped and reported failed after the
 refresh time. Its delegate keeps it alive until release. Main thread only.
*/
class IOSMoPubFullScreen : public MoPubAd, public ::com::tessarine::service::ad::AdFullScreen {
public:
    /*! refresh in seconds. Logs "Fullscreen refresh time: %d" with it in milliseconds. */
    IOSMoPubFullScreen(const std::shared_ptr<::platform::AdClient>& client, const SPViewController& viewController,
                       const std::string& adUnitId, uint32 refresh);
    ~IOSMoPubFullScreen() override;

    /*! Gets the client's controller and makes the delegate. */
    void prepare() override;
    /*! The adopted custom ad's request, or the controller's load. */
    void requestAd() override;
    /*! The adopted custom ad's show; else the ready ad presented, or a load when none is ready. */
    void show() override;
    void customAdActionBegan(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdActionEnded(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdLoaded(const ::com::tessarine::service::ad::SPAdEvent& event) override;

    /*! MoPubAd's class, whichever base asks. */
    ::com::tessarine::core::SPClass getClass() const override;

    // ---- The client's callbacks, through the delegate ----
    void interstitialDidLoadAd();
    void interstitialWillAppear();
    void interstitialWillDisappear();

    /*! The client's controller; empty before prepare and after release. */
    std::shared_ptr<::platform::AdInterstitial> getInterstitialController() const;

protected:
    ::com::tessarine::service::ad::SPAd
    makeCustomAd(::com::tessarine::service::ad::AbstractAdService& service) override;
    void tellCustomEventFailed() override;
    void releasePlatformObjects() override;

private:
    std::shared_ptr<MoPubFullScreenDelegate> delegate;
    std::shared_ptr<::platform::AdInterstitial> interstitialController;
};

typedef std::shared_ptr<IOSMoPubFullScreen> SPIOSMoPubFullScreen;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
