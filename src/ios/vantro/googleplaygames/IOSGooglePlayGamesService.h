#ifndef IOS_VANTRO_GOOGLEPLAYGAMES_IOSGOOGLEPLAYGAMESSERVICE_H
#define IOS_VANTRO_GOOGLEPLAYGAMES_IOSGOOGLEPLAYGAMESSERVICE_H

#include <memory>
#include <string>

#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/Service.h"
#include "ios/vantro/googleplaygames/VantroGooglePlusDelegate.h"
#include "platform/PlayGamesClient.h"
#include "vantro/googleplaygames/AbstractGooglePlayGamesService.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class IOSGooglePlayGamesService
 The configured Play Games service ("client_id" in its data). Sign-in,
 views and share go to this machine's client (platform's PlayGamesClient),
 which answers on a later pass of the main loop; requests and achievement
 unlocks go to the web API named by PEVRIXJS_PLAYGAMES_URL, signed with the
 current authorisation. As a decision maker it answers the open-URL question (type
 4) with whether the sign-in handled the URL.

 A request without an authorisation sends nothing and answers at once with
 Error(0, "User is not logged In"). Main thread only.
*/
class IOSGooglePlayGamesService : public AbstractGooglePlayGamesService,
                                  public ::com::tessarine::core::framework::Service,
                                  public ::com::tessarine::core::framework::ApplicationDecisionMaker {
    QPLX_CLASS_OBJECT
public:
    /*! The decision type of the open-URL question. */
    static const uint32 OPEN_URL_DECISION = 4;

    IOSGooglePlayGamesService();
    ~IOSGooglePlayGamesService() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*! Reads "client_id" (a String, default ""). */
    void init(const ::com::tessarine::core::framework::SPServiceContext& context) override;
    void end() override;
    void dependenciesSolved(const ::com::tessarine::core::framework::SPServiceContext& context) override;

    /*!
     Keeps clientId when it is not empty, configures the sign-in with the
     stored id and the two scopes, and starts a silent sign-in. Throws
     IllegalArgumentException "Please, provide a valid clientID" when there is
     no id at all.
    */
    void init(const std::string& clientId) override;
    bool isLoggedIn() override;
    GooglePlaySession getSession() override;
    /*!
     Signs in: "scope" (an Array, its texts read), "client_id" (a String,
     replacing the stored one) and "inmediate" (a Number, silent when true).
     Entries of another class throw the typed lookup's IllegalArgumentException.
    */
    void authorize(const ::com::tessarine::core::SPDictionary& params, const SessionCallback& callback) override;
    void disconnect(const Callback& callback) override;
    void request(const std::string& path, const ::com::tessarine::core::SPDictionary& params, const std::string& method,
                 const ::com::tessarine::core::SPData& body, const ::com::tessarine::core::SPDictionary& headers,
                 const RequestCallback& callback) override;
    void showLeaderboard(const std::string& leaderboardId, int32 timeScope, const Callback& callback) override;
    void showAchievements(const Callback& callback) override;
    void shareMessage(const GooglePlayShareMessage& message, const Callback& callback) override;
    /*!
     A POST of /games/v1/achievements/<id>/unlock (the id percent-encoded).
     The callback gets the request's failure (see checkedRequest), null on
     success. With showNotification, an unlock that the API calls new is
     logged, in place of the notification this machine cannot show.
    */
    void unlockAchievement(const std::string& achievementId, bool showNotification, const Callback& callback) override;

    /*!
     Type 4 with a Dictionary holding a String "urlString": whether the
     sign-in handled the URL (response type 1 and Boolean true), else type 0
     and false; every other question gets type 0 and false.
    */
    ::com::tessarine::core::framework::SPApplicationDecisionMakerResponse
    makeADecision(const ::com::tessarine::core::framework::SPApplicationDecisionMakerData& data) override;

    /*! This machine's client, whose account a simulation sets. */
    platform::PlayGamesClient& getClient();

private:
    // Runs task on the next pass of the main loop, unless this service has gone by then.
    void post(const std::function<void()>& task);

    std::string clientId;
    // Lives as long as this service: the client's posted answers check it before they run.
    std::shared_ptr<bool> alive;
    platform::PlayGamesClient client;
    VantroGooglePlusDelegate delegate;
};

} // namespace googleplaygames
} // namespace vantro

#endif
