#ifndef VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESSERVICEJSEXTENSION_H
#define VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESSERVICEJSEXTENSION_H

#include <string>
#include <vector>

#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtensionService.h"
#include "vantro/googleplaygames/GooglePlayGamesService.h"
#include "vantro/googleplaygames/GooglePlayGamesServiceListener.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class GooglePlayGamesServiceJSExtension
 The Play Games service for scripts, under its "extensionName" (by default
 "QPLX_SRV_GOOGLE_PLAY_GAMES"). The synchronous call knows "getLocalPlayer"
 (null); the asynchronous one "authorize", "disconnect", "request", "init",
 "showAchievements", "showLeaderboard", "unlockAchievement" and
 "shareMessage", each one operation of the service, whose answer goes to the
 script callback (the last argument when it is a Function) through
 invokeAsync. Every sign-in and sign-out reaches scripts as the event
 "onSessionChanged" (session dictionary, error or null).

 Failures are thrown: "unknown functionName", the argument checkers' texts,
 the dictionary lookups' texts, the service's own, and IllegalStateException
 "service not configured" when no service is wired. A trailing callback is
 never read as an optional argument. Main thread only.
*/
class GooglePlayGamesServiceJSExtension
    : public ::com::tessarine::service::js::AbstractJavaScriptExtensionService<GooglePlayGamesService>,
      public ::com::tessarine::core::framework::Service,
      public GooglePlayGamesServiceListener {
    QPLX_CLASS_OBJECT
public:
    /*! The name scripts find the extension under when the configuration gives none. */
    static const char* const DEFAULT_EXTENSION_NAME;

    GooglePlayGamesServiceJSExtension();
    ~GooglePlayGamesServiceJSExtension() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*! Reads "extensionName". */
    void init(const ::com::tessarine::core::framework::SPServiceContext& context) override;
    /*! Stops listening to the service. */
    void end() override;
    /*! Listens to the service, when one is wired. */
    void dependenciesSolved(const ::com::tessarine::core::framework::SPServiceContext& context) override;

    std::string getExtensionName() override;
    ::com::tessarine::core::SPObject makeCall(const std::string& functionName, const Arguments& arguments,
                                              ::com::tessarine::core::SPError& error) override;
    void makeCallAsync(const std::string& functionName, const Arguments& arguments,
                       ::com::tessarine::core::SPError& error) override;

    void onSessionChanged(const SPGooglePlayGamesService& service, const GooglePlaySession& session,
                          const ::com::tessarine::core::SPError& error) override;

private:
    // The service, or IllegalStateException "service not configured".
    const SPGooglePlayGamesService& checkedService() const;

    std::string extensionName;
};

} // namespace googleplaygames
} // namespace vantro

#endif
