#ifndef PLATFORM_SIMULATEDADCLIENT_H
#define PLATFORM_SIMULATEDADCLIENT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdClient.h"

namespace platform {

/*!
 @class SimulatedAdClient
 The ad client of a machine without an ad network: it contacts nothing and
 draws nothing. Its banner views and interstitial controllers are numbered
 from 1 per kind in creation order (one controller per request), and ads
 arrive only when the simulation file says so, through simulate:

     banner N loaded [W H]      an ad of W x H points (the requested size by default)
     banner N failed            the load failed
     banner N present           the ad will present a modal view
     banner N dismiss           the modal view was dismissed
     banner N custom NETWORK    the server asks for the custom network's ad
     fullscreen N loaded|failed|appear|disappear|expire
     fullscreen N custom NETWORK

 "appear" is the controller's will-appear then did-appear, "disappear" its
 will-disappear then did-disappear. NETWORK is one of the custom networks
 the delegates know (customNetworks). The report hears the views' and
 controllers' lines (their creation and their calls to the network). Main
 thread only.
*/
class SimulatedAdClient : public AdClient {
public:
    /*! A client that reports nothing. */
    SimulatedAdClient();
    explicit SimulatedAdClient(const std::function<void(const std::string& line)>& report);
    ~SimulatedAdClient() override;

    std::shared_ptr<AdBannerView> createBannerView(const std::string& adUnit, const AdBannerView::Size& size) override;
    std::shared_ptr<AdInterstitial> getInterstitial(const std::string& adUnit) override;

    /*!
     Acts on the words of one simulation line (after "ad"). Throws
     std::invalid_argument naming the fault for words it cannot use: an
     unknown kind or action, a number that is no banner or controller alive
     now, one without a delegate, a network outside customNetworks, a size
     that is no pair of finite numbers.
    */
    void simulate(const std::vector<std::string>& words);

    /*! The view or controller of that number while it lives; empty otherwise. */
    std::shared_ptr<AdBannerView> getBannerView(uint32 number) const;
    std::shared_ptr<AdInterstitial> getInterstitialNumber(uint32 number) const;

    /*! The custom networks whose custom-event calls the delegates offer, in their order. */
    static const std::vector<std::string>& customNetworks();

private:
    void simulateBanner(const std::vector<std::string>& words);
    void simulateInterstitial(const std::vector<std::string>& words);

    const std::function<void(const std::string& line)> report;
    std::vector<std::weak_ptr<AdBannerView>> bannerViews;
    std::vector<std::weak_ptr<AdInterstitial>> interstitials;
};

} // namespace platform

#endif
