#ifndef IOS_COM_TESSARINE_SERVICE_AD_MOPUBBANNERDELEGATE_H
#define IOS_COM_TESSARINE_SERVICE_AD_MOPUBBANNERDELEGATE_H

#include <memory>
#include <string>

#include "platform/AdBannerView.h"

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

class IOSMoPubBanner;

/*!
 @class MoPubBannerDelegate
 Hands the client's banner-view callbacks to its banner, which it keeps
 alive for as long as it lives. Main thread only.
*/
class MoPubBannerDelegate : public ::platform::AdBannerView::Delegate {
public:
    MoPubBannerDelegate(const std::shared_ptr<IOSMoPubBanner>& banner,
                        const std::shared_ptr<core::framework::QPLXUIViewController>& viewController);
    ~MoPubBannerDelegate() override;

    /*! The view controller that presents the ad's modal views. */
    std::shared_ptr<core::framework::QPLXUIViewController> viewControllerForPresentingModalView() const;

    void adViewDidLoadAd() override;
    /*! Nothing: a failed load changes nothing. */
    void adViewDidFailToLoadAd() override;
    void willPresentModalView() override;
    void didDismissModalView() override;
    void customEvent(const std::string& networkName) override;

private:
    const std::shared_ptr<IOSMoPubBanner> obj;
    const std::shared_ptr<core::framework::QPLXUIViewController> viewController;
};

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
