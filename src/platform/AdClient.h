#ifndef PLATFORM_ADCLIENT_H
#define PLATFORM_ADCLIENT_H

#include <memory>
#include <string>

#include "platform/AdBannerView.h"
#include "platform/AdInterstitial.h"

namespace platform {

/*!
 @class AdClient
 The ad network's client: it makes the banner views and interstitial
 controllers through which ads are asked for and shown. Main thread only.
*/
class AdClient {
public:
    virtual ~AdClient();

    /*! A new banner view for adUnit, asking for ads of size (points). */
    virtual std::shared_ptr<AdBannerView> createBannerView(const std::string& adUnit,
                                                           const AdBannerView::Size& size) = 0;
    /*! The interstitial controller of adUnit. */
    virtual std::shared_ptr<AdInterstitial> getInterstitial(const std::string& adUnit) = 0;
};

} // namespace platform

#endif
