/*
 * Lets a script drive ads by name: makeCall finds the name in COMMANDS and runs its handler. Ads
 * the script creates are kept in one vector, and their index there is their id. A default banner
 * and a default full-screen ad, made by the preload commands, stand outside the vector and have no
 * id. The object also listens to these ads and forwards their events to the script, with an id for
 * created ads and without one for the defaults.
 */
#include "com/tessarine/service/ad/AdServiceJSExtension.h"

#include <cstring>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/service/ad/AdInfo.h"

QPLX_REGISTER_CLASS(com::tessarine::service::ad::AdServiceJSExtension)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

namespace {

using core::SPObject;

const uint32 TOP_CENTER = 0;
const uint32 BOTTOM_CENTER = 1;

// One ad seen through two of its interfaces is still one ad.
bool sameAd(const SPAd& ad, const SPAd& other) {
    // Casting to const void* gives the address of the complete object, whichever interface the
    // pointer came through. Two empty pointers do not match, so a released slot never equals a
    // missing default.
    return ad && other && dynamic_cast<const void*>(ad.get()) == dynamic_cast<const void*>(other.get());
}

// AdBanner and AdFullScreen do not derive from Ad, so this crosses between interfaces of one
// object at run time. The result is empty when that object is no Ad.
template <typename T> SPAd asAd(const std::shared_ptr<T>& ad) {
    return std::dynamic_pointer_cast<Ad>(ad);
}

// The ad id a Number stands for; none for a number that is no whole count below 2^32 (-1 would otherwise clamp to 0
// and name the first ad).
bool idFrom(const core::Number& number, uint32& id) {
    const float64 value = number.float64Value();
    // The negated range also refuses NaN, which fails every comparison.
    if (!(value >= 0 && value < 4294967296.0)) {
        return false;
    }
    id = number.uint32Value();
    return true;
}

float32 rectangleValue(const core::Dictionary& rectangle, const char* key) {
    return rectangle.getCheckedValue<core::Number>(key, true)->float32Value();
}

} // namespace

// Names are matched exactly, so their spelling, including Fullscreen beside FullScreen, is part of
// the script interface. Both release commands share a handler because banners and full-screen ads
// draw their ids from one vector.
const AdServiceJSExtension::NamedCommand AdServiceJSExtension::COMMANDS[] = {
    {"createBanner", &AdServiceJSExtension::createBanner},
    {"createFullscreen", &AdServiceJSExtension::createFullscreen},
    {"releaseBanner", &AdServiceJSExtension::releaseAd},
    {"releaseFullscreen", &AdServiceJSExtension::releaseAd},
    {"showBanner", &AdServiceJSExtension::showBanner},
    {"hideBanner", &AdServiceJSExtension::hideBanner},
    {"refreshBanner", &AdServiceJSExtension::refreshBanner},
    {"getRectangle", &AdServiceJSExtension::getRectangle},
    {"setRectangle", &AdServiceJSExtension::setRectangle},
    {"setBannerLayout", &AdServiceJSExtension::setBannerLayout},
    {"showFullScreen", &AdServiceJSExtension::showFullScreen},
    {"refreshFullScreen", &AdServiceJSExtension::refreshFullScreen},
    {"preloadBanner", &AdServiceJSExtension::preloadBanner},
    {"preloadFullScreen", &AdServiceJSExtension::preloadFullScreen},
};

// Until a layout is applied, onAdReady resizes the default banner around its centre.
AdServiceJSExtension::AdServiceJSExtension() : bannerLayout(TOP_CENTER) {
}

AdServiceJSExtension::~AdServiceJSExtension() = default;

void AdServiceJSExtension::extensionEnd() {
    // A copy: hiding tells the script, which may release ads meanwhile.
    const std::vector<SPAd> current = ads;
    for (const SPAd& ad : current) {
        // The cast is empty for a full-screen ad and for a released slot, so both are skipped.
        if (const SPAdBanner banner = std::dynamic_pointer_cast<AdBanner>(ad)) {
            banner->hide();
        }
    }
    if (const SPAdBanner banner = defaultBanner) {
        banner->hide();
    }
}

uint32 AdServiceJSExtension::getVersionMajor() {
    return 0;
}

uint32 AdServiceJSExtension::getVersionMinor() {
    return 0;
}

uint32 AdServiceJSExtension::getVersionRevision() {
    return 0;
}

std::string AdServiceJSExtension::getVersion() {
    return "ads-0.0.0";
}

void AdServiceJSExtension::init(const core::framework::SPServiceContext&) {
}

// Detaches this object from each ad it still holds, so later ad events no longer reach the script
// through it. The ads are neither hidden nor released here.
void AdServiceJSExtension::end() {
    const SPAdListener self = getSPThis<AdListener>();
    for (const SPAd& ad : ads) {
        if (ad) {
            ad->removeAdListener(self);
        }
    }
    if (const SPAd banner = asAd(defaultBanner)) {
        banner->removeAdListener(self);
    }
    if (const SPAd fullScreen = asAd(defaultFullScreen)) {
        fullScreen->removeAdListener(self);
    }
}

void AdServiceJSExtension::dependenciesSolved(const core::framework::SPServiceContext&) {
}

SPObject AdServiceJSExtension::makeCall(const std::string& functionName, const Arguments& arguments, core::SPError&) {
    for (const NamedCommand& each : COMMANDS) {
        if (functionName == each.name) {
            return (this->*each.command)(arguments);
        }
    }
    QPLX_THROW(core::IllegalArgumentException, "Unkown function");
}

std::string AdServiceJSExtension::getExtensionName() {
    return "QPLX_SRV_AD";
}

// ---- Commands ----

SPObject AdServiceJSExtension::createBanner(const Arguments& arguments) {
    // A missing, null or non-dictionary argument leaves params empty, and the call answers null
    // without needing the service.
    const core::SPDictionary params =
        arguments.empty() ? nullptr : std::dynamic_pointer_cast<core::Dictionary>(arguments[0]);
    return params ? adopt(asAd(requireService()->createAdBanner(params))) : nullptr;
}

SPObject AdServiceJSExtension::createFullscreen(const Arguments& arguments) {
    const core::SPDictionary params =
        arguments.empty() ? nullptr : std::dynamic_pointer_cast<core::Dictionary>(arguments[0]);
    return params ? adopt(asAd(requireService()->createAdFullScreen(params))) : nullptr;
}

SPObject AdServiceJSExtension::releaseAd(const Arguments& arguments) {
    const core::SPNumber id = arguments.empty() ? nullptr : std::dynamic_pointer_cast<core::Number>(arguments[0]);
    uint32 index = 0;
    if (id && idFrom(*id, index)) {
        if (const SPAd ad = adAt(index)) {
            requireService()->releaseAd(ad);
            // The slot is emptied after the release, so an event sent meanwhile still finds its
            // id. It is reset and not erased because ids are indexes: erasing ad 1 of 0, 1 and 2
            // would turn ad 2 into ad 1.
            ads[index].reset();
        }
    }
    return nullptr;
}

SPObject AdServiceJSExtension::showBanner(const Arguments& arguments) {
    if (const SPAdBanner banner = chosenBanner(arguments, 0)) {
        banner->show();
    }
    return nullptr;
}

SPObject AdServiceJSExtension::hideBanner(const Arguments& arguments) {
    if (const SPAdBanner banner = chosenBanner(arguments, 0)) {
        banner->hide();
    }
    return nullptr;
}

SPObject AdServiceJSExtension::refreshBanner(const Arguments& arguments) {
    if (const SPAd ad = chosenAd(arguments, 0, asAd(defaultBanner))) {
        ad->requestAd();
    }
    return nullptr;
}

SPObject AdServiceJSExtension::getRectangle(const Arguments& arguments) {
    const SPAdBanner banner = chosenBanner(arguments, 0);
    // Without a banner the script still gets all four keys, filled from a default-constructed
    // Rectangle.
    const core::Rectangle rectangle = banner ? banner->getRectangle() : core::Rectangle();
    const core::SPDictionary answer = std::make_shared<core::Dictionary>();
    answer->put("x", std::make_shared<core::Float64>(rectangle.origin.x));
    answer->put("y", std::make_shared<core::Float64>(rectangle.origin.y));
    answer->put("width", std::make_shared<core::Float64>(rectangle.size.width));
    answer->put("height", std::make_shared<core::Float64>(rectangle.size.height));
    return answer;
}

SPObject AdServiceJSExtension::setRectangle(const Arguments& arguments) {
    if (arguments.empty()) {
        getCheckedValue<core::Dictionary>(arguments, "rectangle", 0); // throws the missing argument's text
    }
    SPAdBanner banner;
    SPObject given;
    // A single argument is the rectangle for the default banner; otherwise the id comes first and
    // the rectangle second.
    if (arguments.size() == 1) {
        banner = defaultBanner;
        given = arguments[0];
    } else {
        banner = std::dynamic_pointer_cast<AdBanner>(adOfId(*getCheckedValue<core::Number>(arguments, "id", 0)));
        given = arguments[1];
    }
    core::Rectangle rectangle;
    if (const core::SPDictionary values = std::dynamic_pointer_cast<core::Dictionary>(given)) {
        rectangle = core::Rectangle(rectangleValue(*values, "x"), rectangleValue(*values, "y"),
                                    rectangleValue(*values, "width"), rectangleValue(*values, "height"));
    }
    if (banner) {
        banner->setRectangle(rectangle);
    }
    return nullptr;
}

SPObject AdServiceJSExtension::setBannerLayout(const Arguments& arguments) {
    if (arguments.empty()) {
        getCheckedValue<core::String>(arguments, "layout", 0); // throws the missing argument's text
    }
    const bool withId = arguments.size() > 1;
    const SPAdBanner banner = withId ? chosenBanner(arguments, 0) : defaultBanner;
    const core::SPString layout = std::dynamic_pointer_cast<core::String>(arguments[withId ? 1 : 0]);
    // Only the exact text TOP_CENTER selects the top; other text, null or a non-string value means
    // the bottom.
    applyBannerLayout(banner, layout && layout->getText() == "TOP_CENTER" ? TOP_CENTER : BOTTOM_CENTER);
    return nullptr;
}

SPObject AdServiceJSExtension::showFullScreen(const Arguments& arguments) {
    if (const SPAdFullScreen fullScreen =
            std::dynamic_pointer_cast<AdFullScreen>(chosenAd(arguments, 0, asAd(defaultFullScreen)))) {
        fullScreen->show();
    }
    return nullptr;
}

SPObject AdServiceJSExtension::refreshFullScreen(const Arguments& arguments) {
    if (const SPAd ad = chosenAd(arguments, 0, asAd(defaultFullScreen))) {
        ad->requestAd();
    }
    return nullptr;
}

SPObject AdServiceJSExtension::preloadBanner(const Arguments&) {
    // Made once; a later call does nothing unless the service returned no banner. The member is
    // set before requestAd, so an event raised during the request is already recognised as the
    // default banner's.
    if (!defaultBanner) {
        defaultBanner = requireService()->createAdBanner(nullptr);
        if (const SPAd ad = asAd(defaultBanner)) {
            ad->addAdListener(getSPThis<AdListener>());
            ad->requestAd();
        }
    }
    return nullptr;
}

SPObject AdServiceJSExtension::preloadFullScreen(const Arguments&) {
    if (!defaultFullScreen) {
        defaultFullScreen = requireService()->createAdFullScreen(nullptr);
        if (const SPAd ad = asAd(defaultFullScreen)) {
            ad->addAdListener(getSPThis<AdListener>());
            ad->requestAd();
        }
    }
    return nullptr;
}

// ---- Helpers ----

const std::shared_ptr<AdService>& AdServiceJSExtension::requireService() const {
    if (!service) {
        QPLX_THROW(core::IllegalStateException, "The ad extension has no ad service");
    }
    return service;
}

// The order matters: the ad is stored and listened to before requestAd, so an event raised during
// the request is heard and can be given its id. The id is also taken first, since a script
// reacting to that event may create further ads and lengthen the vector.
SPObject AdServiceJSExtension::adopt(const SPAd& ad) {
    if (!ad) {
        return nullptr;
    }
    ads.push_back(ad);
    const int32 id = static_cast<int32>(ads.size() - 1);
    ad->addAdListener(getSPThis<AdListener>());
    ad->requestAd();
    return std::make_shared<core::Int32>(id);
}

// A missing or null argument means the default ad, but an id without a live ad gives an empty
// pointer: with three ads, id 3 selects nothing.
SPAd AdServiceJSExtension::chosenAd(const Arguments& arguments, unsigned index, const SPAd& defaultAd) const {
    if (index >= arguments.size() || !arguments[index]) {
        return defaultAd;
    }
    return adOfId(*getCheckedValue<core::Number>(arguments, "id", index));
}

SPAd AdServiceJSExtension::adAt(uint32 id) const {
    return id < ads.size() ? ads[id] : nullptr;
}

SPAd AdServiceJSExtension::adOfId(const core::Number& id) const {
    uint32 index = 0;
    return idFrom(id, index) ? adAt(index) : nullptr;
}

// Also empty when the id belongs to a full-screen ad, so banner commands ignore it.
SPAdBanner AdServiceJSExtension::chosenBanner(const Arguments& arguments, unsigned index) const {
    return std::dynamic_pointer_cast<AdBanner>(chosenAd(arguments, index, asAd(defaultBanner)));
}

void AdServiceJSExtension::applyBannerLayout(const SPAdBanner& banner, uint32 layout) {
    // Returning here leaves bannerLayout unchanged as well.
    if (!service || !banner) {
        return;
    }
    const core::framework::SPApplication application = core::framework::Application::getInstance();
    const uint32 width = application ? application->getWidthInPixels() : 0;
    const uint32 height = application ? application->getHeightInPixels() : 0;
    const core::Rectangle current = banner->getRectangle();
    const float32 w = current.size.width;
    const float32 h = current.size.height;
    // On a 750 by 1334 screen, a 640 by 100 banner gets x = 375 - 320 = 55, and y = 1334 - 100 =
    // 1234 at the bottom or 0 at the top.
    const float32 x = static_cast<float32>(width / 2) - w * 0.5f;
    const float32 y = layout == BOTTOM_CENTER ? static_cast<float32>(height) - h : 0.0f;
    banner->setRectangle(core::Rectangle(x, y, w, h));
    bannerLayout = layout;
}

int32 AdServiceJSExtension::idOf(const SPAd& ad) const {
    // Searches from the newest ad back. The counter stays one above the index because an unsigned
    // value cannot drop below zero to end the loop. The result is -1 for an ad that has no slot.
    for (std::size_t id = ads.size(); id > 0; --id) {
        if (sameAd(ads[id - 1], ad)) {
            return static_cast<int32>(id - 1);
        }
    }
    return -1;
}

void AdServiceJSExtension::send(const SPAdEvent& event, const char* bannerEvent, const char* fullScreenEvent) {
    const SPAd ad = std::dynamic_pointer_cast<Ad>(event->getSource());
    const bool banner = std::dynamic_pointer_cast<AdBanner>(ad) != nullptr;
    const bool fullScreen = std::dynamic_pointer_cast<AdFullScreen>(ad) != nullptr;
    if (!banner && !fullScreen) {
        return;
    }
    const char* name = banner ? bannerEvent : fullScreenEvent;
    // A default ad's event has no arguments, while a created ad's carries its id: showing banner 2
    // sends onbannershow with 2.
    if (sameAd(ad, banner ? asAd(defaultBanner) : asAd(defaultFullScreen))) {
        notifyEventListeners(name, Arguments());
    } else {
        notifyEventListeners(name, Arguments{std::make_shared<core::Int32>(idOf(ad))});
    }
}

// ---- Listener ----

void AdServiceJSExtension::onAdShown(const SPAdEvent& event) {
    send(event, "onbannershow", "onfullscreenshow");
}

void AdServiceJSExtension::onAdHidden(const SPAdEvent& event) {
    send(event, "onbannerhide", "onfullscreenhide");
}

void AdServiceJSExtension::onAdReady(const SPAdEvent& event) {
    const SPAd ad = std::dynamic_pointer_cast<Ad>(event->getSource());
    const bool banner = std::dynamic_pointer_cast<AdBanner>(ad) != nullptr;
    if (!banner && !std::dynamic_pointer_cast<AdFullScreen>(ad)) {
        return;
    }
    const SPAdInfo info = event->getAdInfo();
    // An event without info counts as a size of 0 by 0.
    const uint32 width = info ? info->getWidth() : 0;
    const uint32 height = info ? info->getHeight() : 0;
    const SPObject w = std::make_shared<core::UInt32>(width);
    const SPObject h = std::make_shared<core::UInt32>(height);
    if (banner && sameAd(ad, asAd(defaultBanner))) {
        // The default banner takes the size of its new ad: at the bottom centre, or around its centre.
        const SPAdBanner placed = defaultBanner;
        core::Rectangle rectangle = placed->getRectangle();
        const float32 fw = static_cast<float32>(width);
        const float32 fh = static_cast<float32>(height);
        if (bannerLayout == BOTTOM_CENTER) {
            // The size must be set first, because applyBannerLayout reads it back from the banner
            // to work out the position.
            rectangle.size = core::Dimension2D(fw, fh);
            placed->setRectangle(rectangle);
            applyBannerLayout(placed, BOTTOM_CENTER);
        } else {
            // A banner at (100, 200) of 320 by 50 has its centre at (260, 225); a new ad of 300 by
            // 250 therefore moves it to (110, 100).
            const float32 cx = rectangle.origin.x + rectangle.size.width * 0.5f;
            const float32 cy = rectangle.origin.y + rectangle.size.height * 0.5f;
            placed->setRectangle(core::Rectangle(cx - fw * 0.5f, cy - fh * 0.5f, fw, fh));
        }
        notifyEventListeners("onbannerready", Arguments{w, h});
    } else if (!banner && sameAd(ad, asAd(defaultFullScreen))) {
        notifyEventListeners("onfullscreenready", Arguments());
    } else {
        // A created ad reports its id before the size, and its rectangle is left as it is.
        notifyEventListeners(banner ? "onbannerready" : "onfullscreenready",
                             Arguments{std::make_shared<core::Int32>(idOf(ad)), w, h});
    }
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
