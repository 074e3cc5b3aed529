#ifndef IOS_COM_TESSARINE_SERVICE_AD_MOPUBFULLSCREENDELEGATE_H
#define IOS_COM_TESSARINE_SERVICE_AD_MOPUBFULLSCREENDELEGATE_H

#include <memory>
#include <string>

#include "platform/AdInterstitial.h"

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

class IOSMoPubFullScreen;

/*!
 @class MoPubFullScreenDelegate
 Hands the client's interstitial callbacks to its full-screen ad, which it
 keeps alive for as long as it lives. Main thread only.
*/
class MoPubFullScreenDelegate : public ::platform::AdInterstitial::Delegate {
public:
    MoPubFullScreenDelegate(const std::shared_ptr<IOSMoPubFullScreen>& fullScreen,
                            const std::shared_ptr<core::framework::QPLXUIViewController>& viewController);
    ~MoPubFullScreenDelegate() override;

    void interstitialDidLoadAd() override;
    /*! Nothing: a failed load changes nothing. */
    void interstitialDidFailToLoadAd() override;
    void interstitialWillAppear() override;
    /*! Nothing. */
    void interstitialDidAppear() override;
    void interstitialWillDisappear() override;
    /*! Nothing. */
    void interstitialDidDisappear() override;
    /*! Nothing. */
    void interstitialDidExpire() override;
    void customEvent(const std::string& networkName) override;

private:
    const std::shared_ptr<IOSMoPubFullScreen> obj;
    const std::shared_ptr<core::framework::QPLXUIViewController> viewController;
};

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
