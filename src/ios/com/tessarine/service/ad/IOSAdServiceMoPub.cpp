/*
 * Makes the network's banners and full-screen ads and keeps them until they are released. init
 * must come first: it reads the ad units and refresh, takes the view controller and settles which
 * ad client to use, and creating or releasing an ad throws until it has finished. A create call
 * picks unit and refresh through chooseUnit, builds and prepares the ad, hands it this service as
 * the registry of custom networks and then stores it in the base class. end lets the base release
 * the stored ads before the view controller goes.
 */
#include "ios/com/tessarine/service/ad/IOSAdServiceMoPub.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "ios/com/tessarine/service/ad/IOSMoPubBanner.h"
#include "ios/com/tessarine/service/ad/IOSMoPubFullScreen.h"
#include "platform/SimulatedAdClient.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::service::ad::IOSAdServiceMoPub)

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

namespace {

using ::com::tessarine::core::SPDictionary;
using ::com::tessarine::core::String;

const int32 DEFAULT_REFRESH = 15;

// The text of an optional String setting; empty without it.
std::string setting(const ::com::tessarine::core::framework::ServiceContext& context, const std::string& key,
                    const std::string& current) {
    // A missing setting gives current back, so the member assigned from the result keeps what it
    // held; at the first init that is an empty string.
    const auto value = context.getCheckedValue<String>(key, false);
    return value ? value->getText() : current;
}

bool onTablet() {
    return core::framework::IOSSystemInfo::isIPad(core::framework::IOSSystemInfo::getDeviceModel());
}

} // namespace

IOSAdServiceMoPub::IOSAdServiceMoPub() : IOSAdServiceMoPub(nullptr) {
}

IOSAdServiceMoPub::IOSAdServiceMoPub(const std::shared_ptr<::platform::AdClient>& client)
    : client(client), initialized(false), refresh(DEFAULT_REFRESH) {
}

IOSAdServiceMoPub::~IOSAdServiceMoPub() = default;

uint32 IOSAdServiceMoPub::getVersionMajor() {
    return 0;
}

uint32 IOSAdServiceMoPub::getVersionMinor() {
    return 0;
}

uint32 IOSAdServiceMoPub::getVersionRevision() {
    return 2;
}

// Spells out the three numbers above, 0, 0 and 2, so a change to one of them must be made here
// too.
std::string IOSAdServiceMoPub::getVersion() {
    return "ads-0.0.2";
}

void IOSAdServiceMoPub::init(const ::com::tessarine::core::framework::SPServiceContext& context) {
    if (initialized) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException,
                   "Trying to initialize an already initialized service");
    }
    bannerAdUnitIPhone = setting(*context, "bannerAdUnit-iPhone", bannerAdUnitIPhone);
    bannerAdUnitIPad = setting(*context, "bannerAdUnit-iPad", bannerAdUnitIPad);
    fullscreenAdUnitIPhone = setting(*context, "fullscreenAdUnit-iPhone", fullscreenAdUnitIPhone);
    fullscreenAdUnitIPad = setting(*context, "fullscreenAdUnit-iPad", fullscreenAdUnitIPad);
    if (const auto seconds = context->getCheckedValue<::com::tessarine::core::Number>("refresh", false)) {
        refresh = seconds->int32Value();
    }
    viewController = core::QPLXMultiplatformAndObjectiveCUtils::getApplicationViewController();
    // A client given to the constructor wins, then the application's. The cast gives null when
    // there is no application or it is of another kind, and a client is then created for this
    // service.
    if (!client) {
        const auto application = std::dynamic_pointer_cast<core::framework::IOSApplication>(
            ::com::tessarine::core::framework::Application::getInstance());
        client = application ? application->getAdClient() : nullptr;
    }
    if (!client) {
        client = core::framework::IOSApplication::createAdClient();
    }
    // Set last, so a setting of the wrong type that throws above leaves the service uninitialised
    // and init can be called again.
    initialized = true;
}

void IOSAdServiceMoPub::dependenciesSolved(const ::com::tessarine::core::framework::SPServiceContext&) {
}

::com::tessarine::service::ad::SPAdFullScreen IOSAdServiceMoPub::createAdFullScreen(const SPDictionary& params) {
    checkInitialized();
    std::string unit;
    uint32 seconds = 0;
    chooseUnit(params, "fullscreenAdUnit-iPad", "fullscreenAdUnit-iPhone", fullscreenAdUnitIPad, fullscreenAdUnitIPhone,
               unit, seconds);
    const auto fullScreen = std::make_shared<IOSMoPubFullScreen>(client, viewController, unit, seconds);
    // prepare needs a shared pointer to the ad, which its constructor could not have, so it runs
    // once make_shared has returned. The ad is stored last, when it is complete.
    fullScreen->prepare();
    fullScreen->setCustomAdServiceManager(getSPThis<AbstractCustomAdServiceManager>());
    add(fullScreen);
    return fullScreen;
}

::com::tessarine::service::ad::SPAdBanner IOSAdServiceMoPub::createAdBanner(const SPDictionary& params) {
    checkInitialized();
    std::string unit;
    uint32 seconds = 0;
    chooseUnit(params, "bannerAdUnit-iPad", "bannerAdUnit-iPhone", bannerAdUnitIPad, bannerAdUnitIPhone, unit, seconds);
    const auto banner = std::make_shared<IOSMoPubBanner>(client, viewController, unit, seconds);
    banner->prepare();
    banner->setCustomAdServiceManager(getSPThis<AbstractCustomAdServiceManager>());
    add(banner);
    return banner;
}

// The initialised check precedes the null check, so an empty ad before init is answered with
// IllegalStateException.
void IOSAdServiceMoPub::releaseAd(const ::com::tessarine::service::ad::SPAd& ad) {
    checkInitialized();
    if (!ad) {
        QPLX_THROW(::com::tessarine::core::NullPointerException, "The ad to be released cannot be null.");
    }
    remove(ad);
}

void IOSAdServiceMoPub::end() {
    if (!initialized) {
        return;
    }
    // The ads are released while the view controller is still held here; only then is it let go.
    AbstractCustomAdServiceManager::end();
    viewController.reset();
}

std::shared_ptr<::platform::AdClient> IOSAdServiceMoPub::getAdClient() const {
    return client;
}

// On a phone with a configured refresh of 15, params with the phone key set to "u1" and "refresh"
// to 30 give u1 and 30; without "refresh" they give u1 and 15; null params give phoneUnit and 15.
void IOSAdServiceMoPub::chooseUnit(const SPDictionary& params, const std::string& tabletKey,
                                   const std::string& phoneKey, const std::string& tabletUnit,
                                   const std::string& phoneUnit, std::string& unit, uint32& refreshSeconds) const {
    const bool tablet = onTablet();
    refreshSeconds = static_cast<uint32>(refresh);
    if (!params) {
        unit = tablet ? tabletUnit : phoneUnit;
        return;
    }
    // The key is mandatory here: params without it throw and do not fall back to the configured
    // unit, even if they hold a "refresh".
    unit = params->getCheckedValue<String>(tablet ? tabletKey : phoneKey, true)->getText();
    // Params without "refresh" keep the service's.
    if (const auto seconds = params->getCheckedValue<::com::tessarine::core::Number>("refresh", false)) {
        refreshSeconds = seconds->uint32Value();
    }
}

void IOSAdServiceMoPub::checkInitialized() const {
    if (!initialized) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "Service not initialized");
    }
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
