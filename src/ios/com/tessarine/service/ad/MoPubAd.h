#ifndef IOS_COM_TESSARINE_SERVICE_AD_MOPUBAD_H
#define IOS_COM_TESSARINE_SERVICE_AD_MOPUBAD_H

#include <memory>
#include <string>

#include "com/tessarine/service/ad/AbstractAd.h"
#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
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

/*!
 @class MoPubAd
 What the network's banner and full-screen ad share: the client, the ad
 unit, the view controller, the refresh time, and the custom networks' ads.
 When the network asks for a custom network's ad, the ad drops the one it
 adopted before and adopts one from the service registered for that network
 (makeCustomAd), or tells the client at once that the custom event failed
 when none serves it. A failing custom ad is dropped and the failure told
 to the client after the refresh time (in whole seconds), unless the ad is
 released first. Main thread only.
*/
class MoPubAd : public ::com::tessarine::service::ad::AbstractAd,
                public ::com::tessarine::service::ad::CustomAdListener {
public:
    typedef std::shared_ptr<core::framework::QPLXUIViewController> SPViewController;

    ~MoPubAd() override;

    void setCustomAdServiceManager(const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager);

    /*!
     Gives up the waiting reports, the custom ad (deaf to it first, and back
     to its network's service), the platform objects and the listeners:
     nothing the custom ad reports from then on reaches this ad.
    */
    void release() override;
    void customAdFailed(const ::com::tessarine::service::ad::SPAdEvent& event) override;

    /*! The network asks for the custom network's ad. */
    void onCustomEvent(const std::string& networkName);

    /*! The class of AbstractAd: the network's ads are not registered. */
    ::com::tessarine::core::SPClass getClass() const override;

    uint32 getRefreshTimeMs() const;
    const std::string& getAdUnitId() const;

protected:
    /*! refresh in seconds; logs "<kind> refresh time: %d" with it in milliseconds. */
    MoPubAd(const std::shared_ptr<::platform::AdClient>& client, const SPViewController& viewController,
            const std::string& adUnitId, uint32 refresh, const char* kind);

    /*! A custom ad of the ad's kind, made by the network's service; null for none. */
    virtual ::com::tessarine::service::ad::SPAd
    makeCustomAd(::com::tessarine::service::ad::AbstractAdService& service) = 0;
    /*! Tells the client that the custom event failed (nothing once the platform objects are gone). */
    virtual void tellCustomEventFailed() = 0;
    /*! Gives up the client's objects and the delegate. */
    virtual void releasePlatformObjects() = 0;

    const std::shared_ptr<::platform::AdClient> client;
    AdoptedCustomAd custom;
    const std::string adUnitId;
    const SPViewController viewController;
    const uint32 refreshTimeMs;
};

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
