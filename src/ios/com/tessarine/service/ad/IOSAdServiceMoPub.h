#ifndef IOS_COM_TESSARINE_SERVICE_AD_IOSADSERVICEMOPUB_H
#define IOS_COM_TESSARINE_SERVICE_AD_IOSADSERVICEMOPUB_H

#include <memory>
#include <string>

#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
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
 @class IOSAdServiceMoPub
 The ad service of this platform: it makes the network's banners
 (IOSMoPubBanner) and full-screen ads (IOSMoPubFullScreen) through the ad
 client, keeps them until they are released, and is the registry of custom
 networks those ads consult.

 Settings ("data"), all optional: "bannerAdUnit-iPhone",
 "bannerAdUnit-iPad", "fullscreenAdUnit-iPhone", "fullscreenAdUnit-iPad"
 (Strings) and "refresh" (seconds, a Number; 15 without it). Null params
 make an ad of the device kind's configured unit and refresh; params must
 hold the device kind's unit key ("bannerAdUnit-iPad" on a tablet, and so
 on), and their "refresh" when present replaces the configured one.

 The client is the application's (IOSApplication::getAdClient) unless one
 was given; a run of another application gets a simulated client of its
 own. Main thread only.
*/
class IOSAdServiceMoPub : public ::com::tessarine::service::ad::AbstractCustomAdServiceManager {
    QPLX_CLASS_OBJECT
public:
    IOSAdServiceMoPub();
    /*! A service on client. */
    explicit IOSAdServiceMoPub(const std::shared_ptr<::platform::AdClient>& client);
    ~IOSAdServiceMoPub() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Reads the settings and takes the application's view controller. Throws
     IllegalStateException "Trying to initialize an already initialized
     service" the second time, and IllegalArgumentException for a setting of
     the wrong type.
    */
    void init(const ::com::tessarine::core::framework::SPServiceContext& context) override;
    void dependenciesSolved(const ::com::tessarine::core::framework::SPServiceContext& context) override;
    /*!
     Throw IllegalStateException "Service not initialized" before init, and
     the params' lookup IllegalArgumentException when they lack the device
     kind's unit key (nothing is made then).
    */
    ::com::tessarine::service::ad::SPAdFullScreen
    createAdFullScreen(const ::com::tessarine::core::SPDictionary& params) override;
    ::com::tessarine::service::ad::SPAdBanner
    createAdBanner(const ::com::tessarine::core::SPDictionary& params) override;
    /*!
     Releases ad when it is one of this service's. Throws IllegalStateException
     "Service not initialized" before init, NullPointerException "The ad to be
     released cannot be null." for an empty one.
    */
    void releaseAd(const ::com::tessarine::service::ad::SPAd& ad) override;
    /*! After init: releases every ad in creation order and lets the view controller go. */
    void end() override;

    std::shared_ptr<::platform::AdClient> getAdClient() const;

private:
    // The unit and refresh of a new ad: from params (unit key by device kind) or from the settings.
    void chooseUnit(const ::com::tessarine::core::SPDictionary& params, const std::string& tabletKey,
                    const std::string& phoneKey, const std::string& tabletUnit, const std::string& phoneUnit,
                    std::string& unit, uint32& refreshSeconds) const;
    void checkInitialized() const;

    std::shared_ptr<::platform::AdClient> client;
    bool initialized;
    std::shared_ptr<core::framework::QPLXUIViewController> viewController;
    std::string bannerAdUnitIPhone;
    std::string bannerAdUnitIPad;
    std::string fullscreenAdUnitIPhone;
    std::string fullscreenAdUnitIPad;
    int32 refresh;
};

typedef std::shared_ptr<IOSAdServiceMoPub> SPIOSAdServiceMoPub;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
