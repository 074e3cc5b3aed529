#ifndef VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESSERVICE_H
#define VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESSERVICE_H

#include <functional>
#include <memory>
#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Error.h"
#include "vantro/googleplaygames/GooglePlayGamesServiceListener.h"
#include "vantro/googleplaygames/GooglePlaySession.h"
#include "vantro/googleplaygames/GooglePlayShareMessage.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class GooglePlayGamesService
 Signing a player in and out, signed requests to the Play Games web API, the
 leaderboard and achievement views, unlocking achievements, sharing, and
 adding points to a leaderboard score.

 A callback is called at most once per call, on the main thread, and only
 when it is not empty; an empty one is legal everywhere. A null SPError
 means success. Main thread only.
*/
class GooglePlayGamesService {
public:
    typedef std::function<void(const ::com::tessarine::core::SPError&)> Callback;
    typedef std::function<void(const GooglePlaySession&, const ::com::tessarine::core::SPError&)> SessionCallback;
    typedef std::function<void(const ::com::tessarine::core::SPDictionary& result,
                               const ::com::tessarine::core::SPError& error)>
        RequestCallback;

    virtual ~GooglePlayGamesService();

    /*! Adds listener unless it is there already. */
    virtual void addServiceListener(const SPGooglePlayGamesServiceListener& listener) = 0;
    /*! Removes listener when it is there. */
    virtual void removeServiceListener(const SPGooglePlayGamesServiceListener& listener) = 0;
    /*! Configures the sign-in with clientId (or the configured one) and starts a silent sign-in. */
    virtual void init(const std::string& clientId) = 0;
    /*! Whether a current authorisation is held. */
    virtual bool isLoggedIn() = 0;
    /*! The session of the current authorisation, or the empty session. */
    virtual GooglePlaySession getSession() = 0;
    /*! Signs in with params ("scope", "client_id", "inmediate"). */
    virtual void authorize(const ::com::tessarine::core::SPDictionary& params, const SessionCallback& callback) = 0;
    /*! Disconnects the sign-in, ending the session. */
    virtual void disconnect(const Callback& callback) = 0;
    /*!
     One signed HTTP request to the web API: path (a path of the API's host
     when it begins with "/", else the whole URL), params as the query, the
     method ("GET" when empty), the body and headers (each may be null).
    */
    virtual void request(const std::string& path, const ::com::tessarine::core::SPDictionary& params,
                         const std::string& method, const ::com::tessarine::core::SPData& body,
                         const ::com::tessarine::core::SPDictionary& headers, const RequestCallback& callback) = 0;
    /*! Shows a leaderboard: time scope 1 weekly, 2 daily, any other all time. */
    virtual void showLeaderboard(const std::string& leaderboardId, int32 timeScope, const Callback& callback) = 0;
    virtual void showAchievements(const Callback& callback) = 0;
    virtual void shareMessage(const GooglePlayShareMessage& message, const Callback& callback) = 0;
    virtual void unlockAchievement(const std::string& achievementId, bool showNotification,
                                   const Callback& callback) = 0;
    /*! Adds score to the player's all-time score on the leaderboard. */
    virtual void addScore(uint64 score, const std::string& leaderboardId, const Callback& callback) = 0;
};

typedef std::shared_ptr<GooglePlayGamesService> SPGooglePlayGamesService;

} // namespace googleplaygames
} // namespace vantro

#endif
