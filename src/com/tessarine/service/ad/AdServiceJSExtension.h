#ifndef COM_TESSARINE_SERVICE_AD_ADSERVICEJSEXTENSION_H
#define COM_TESSARINE_SERVICE_AD_ADSERVICEJSEXTENSION_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/service/ad/AdBanner.h"
#include "com/tessarine/service/ad/AdFullScreen.h"
#include "com/tessarine/service/ad/AdListener.h"
#include "com/tessarine/service/ad/AdService.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtensionService.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdServiceJSExtension
 The script extension "QPLX_SRV_AD": games make, show, place and release
 ads of the configured AdService ("service") by command, and hear them
 through events on the extension's script object.

 Ads made by script are known by their id, their place in creation order
 (0, 1, 2 ...); a released ad leaves its place empty, so ids are never
 reused. Beside them the extension keeps one default banner and one default
 full-screen ad of its own, made by "preloadBanner" and "preloadFullScreen"
 and used by the commands given no id (or a null one).

 Commands (makeCall), by exact name: "createBanner", "createFullscreen"
 (params Dictionary; answer the new id, or null without a Dictionary),
 "releaseBanner", "releaseFullscreen" (an id; either releases any ad),
 "showBanner", "hideBanner", "refreshBanner", "getRectangle" (answers
 {x, y, width, height} in pixels, zeros without a banner), "setRectangle"
 ([id,] rectangle Dictionary; zeros when it is no Dictionary),
 "setBannerLayout" ([id or null,] "TOP_CENTER" or anything else for the
 bottom centre), "showFullScreen", "refreshFullScreen", "preloadBanner",
 "preloadFullScreen". Any other name throws IllegalArgumentException
 "Unkown function". An id that names no ad of the command's kind makes the
 command do nothing.

 Inputs the commands cannot use throw IllegalArgumentException naming the
 argument: an id that is present, not null and no Number; no arguments at
 all for "setRectangle" or "setBannerLayout"; a null or non-Number id in
 the two-argument "setRectangle"; a rectangle without one of its four
 numbers. A negative id, or one of 2^32 or more, names no ad. Without a service, commands that need one throw
 IllegalStateException.

 Events: "onbannershow", "onbannerhide", "onbannerready" (width, height),
 "onfullscreenshow", "onfullscreenhide", "onfullscreenready" (width,
 height for ads made by script, nothing for the default one); an ad made by
 script puts its id first (-1 when it has none any more).

 Main thread only.
*/
class AdServiceJSExtension : public js::AbstractJavaScriptExtensionService<AdService>,
                             public core::framework::Service,
                             public AdListener {
    QPLX_CLASS_OBJECT
public:
    AdServiceJSExtension();
    ~AdServiceJSExtension() override;

    /*! Hides every banner: the ones made by script in id order, then the default one. */
    void extensionEnd() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*! Reads nothing. */
    void init(const core::framework::SPServiceContext& context) override;
    /*! Stops listening to every ad; the ads stay. */
    void end() override;
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    core::SPObject makeCall(const std::string& functionName, const Arguments& arguments, core::SPError& error) override;
    /*! "QPLX_SRV_AD". */
    std::string getExtensionName() override;

    void onAdShown(const SPAdEvent& event) override;
    void onAdHidden(const SPAdEvent& event) override;
    void onAdReady(const SPAdEvent& event) override;

private:
    typedef core::SPObject (AdServiceJSExtension::*Command)(const Arguments& arguments);
    struct NamedCommand {
        const char* name;
        Command command;
    };
    static const NamedCommand COMMANDS[];

    core::SPObject createBanner(const Arguments& arguments);
    core::SPObject createFullscreen(const Arguments& arguments);
    core::SPObject releaseAd(const Arguments& arguments);
    core::SPObject showBanner(const Arguments& arguments);
    core::SPObject hideBanner(const Arguments& arguments);
    core::SPObject refreshBanner(const Arguments& arguments);
    core::SPObject getRectangle(const Arguments& arguments);
    core::SPObject setRectangle(const Arguments& arguments);
    core::SPObject setBannerLayout(const Arguments& arguments);
    core::SPObject showFullScreen(const Arguments& arguments);
    core::SPObject refreshFullScreen(const Arguments& arguments);
    core::SPObject preloadBanner(const Arguments& arguments);
    core::SPObject preloadFullScreen(const Arguments& arguments);

    // The service, or IllegalStateException.
    const std::shared_ptr<AdService>& requireService() const;
    // Appends ad, listens to it and asks it for an ad; answers its id.
    core::SPObject adopt(const SPAd& ad);
    // The ad of the optional id at index (the default one for none or null); null when there is none.
    SPAd chosenAd(const Arguments& arguments, unsigned index, const SPAd& defaultAd) const;
    // The entry of id; null when there is none.
    SPAd adAt(uint32 id) const;
    // The entry a script's id names; null for none, and for a negative number or one of 2^32 or more.
    SPAd adOfId(const core::Number& id) const;
    SPAdBanner chosenBanner(const Arguments& arguments, unsigned index) const;
    void applyBannerLayout(const SPAdBanner& banner, uint32 layout);
    // The id of ad: its last place in ads, or -1.
    int32 idOf(const SPAd& ad) const;
    // Sends event for the ad of the source: no argument for a default ad, its id first otherwise.
    void send(const SPAdEvent& event, const char* bannerEvent, const char* fullScreenEvent);

    SPAdBanner defaultBanner;
    SPAdFullScreen defaultFullScreen;
    std::vector<SPAd> ads;
    uint32 bannerLayout;
};

typedef std::shared_ptr<AdServiceJSExtension> SPAdServiceJSExtension;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
