#ifndef IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBFULLSCREEN_H
#define IOS_COM_TESSARINE_SERVICE_AD_IOSMOPUBFULLSCREEN_H

#include <memory>
#include <string>

#include "com/tessarine/service/ad/AbstractAd.h"
#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
#include "com/tessarine/service/ad/AdFullScreen.h"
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

class MoPubFullScreenDelegate;

/*!
 @class IOSMoPubFullScreen
 A full-screen ad of the network, presented through the client's
 interstitial controller. show presents the ready ad, or asks for one when
 none is ready; a dismissed ad with none ready asks for the next. Custom
 networks' ads are adopted as the banner adopts them (IOSMoPubBanner); a
 dismissed custom ad is dropped and reported failed after the refresh time.
 Its delegate keeps it alive until release. Main thread only.
*/
class IOSMoPubFullScreen : public ::com::tessarine::service::ad::AbstractAd,
                           public ::com::tessarine::service::ad::AdFullScreen,
                           public ::com::tessarine::service::ad::CustomAdListener {
public:
    typedef std::shared_ptr<core::framework::QPLXUIViewController> SPViewController;

    /*! refresh in seconds. Logs "Fullscreen refresh time: %d" with it in milliseconds. */
    IOSMoPubFullScreen(const std::shared_ptr<::platform::AdClient>& client, const SPViewController& viewController,
                       const std::string& adUnitId, uint32 refresh);
    ~IOSMoPubFullScreen() override;

    void setCustomAdServiceManager(const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager);

    /*! Gets the client's controller and makes the delegate. */
    void prepare() override;
    /*! The adopted custom ad's request, or the controller's load. */
    void requestAd() override;
    /*! The adopted custom ad's show; else the ready ad presented, or a load when none is ready. */
    void show() override;
    /*! Gives up the custom ad, the controller, the delegate, the waiting reports and the listeners. */
    void release() override;

    void customAdActionBegan(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdActionEnded(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdLoaded(const ::com::tessarine::service::ad::SPAdEvent& event) override;
    void customAdFailed(const ::com::tessarine::service::ad::SPAdEvent& event) override;

    /*! The class of AbstractAd: this class is not registered. */
    ::com::tessarine::core::SPClass getClass() const override;

    // ---- The client's callbacks, through the delegate ----
    void interstitialDidLoadAd();
    void interstitialWillAppear();
    void interstitialWillDisappear();
    void onCustomEvent(const std::string& networkName);

    /*! The client's controller; empty before prepare and after release. */
    std::shared_ptr<::platform::AdInterstitial> getInterstitialController() const;
    uint32 getRefreshTimeMs() const;
    const std::string& getAdUnitId() const;

private:
    const std::shared_ptr<::platform::AdClient> client;
    AdoptedCustomAd custom;
    const std::string adUnitId;
    const SPViewController viewController;
    std::shared_ptr<MoPubFullScreenDelegate> delegate;
    std::shared_ptr<::platform::AdInterstitial> interstitialController;
    const uint32 refreshTimeMs;
};

typedef std::shared_ptr<IOSMoPubFullScreen> SPIOSMoPubFullScreen;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
