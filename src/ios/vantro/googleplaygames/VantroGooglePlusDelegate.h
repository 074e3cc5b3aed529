#ifndef IOS_VANTRO_GOOGLEPLAYGAMES_VANTROGOOGLEPLUSDELEGATE_H
#define IOS_VANTRO_GOOGLEPLAYGAMES_VANTROGOOGLEPLUSDELEGATE_H

#include <functional>

#include "platform/PlayGamesClient.h"
#include "vantro/googleplaygames/GooglePlayGamesService.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class VantroGooglePlusDelegate
 Receives the clients' completions for the Play Games service: holds the
 current authorisation and one pending callback of each kind (login, logout,
 share, leaderboard, achievements), and turns completions into callbacks and
 session notifications. A callback is one-shot. A new callback of a kind
 whose earlier one is still pending first answers that one with Error(0,
 "Cancelled by a newer request") (the login callback with the empty
 session), so no caller is left unanswered. A callback set from inside a
 callback or a session notification belongs to the request that set it: it
 waits for that request's own outcome. Main thread only.
*/
class VantroGooglePlusDelegate {
public:
    typedef GooglePlayGamesService::Callback Callback;
    typedef GooglePlayGamesService::SessionCallback SessionCallback;
    /*! Tells the service's listeners that the session changed. */
    typedef std::function<void(const GooglePlaySession&, const ::com::tessarine::core::SPError&)> SessionNotifier;

    /*! The message of a pending callback that a newer one replaces. */
    static const char* const CANCELLED;

    explicit VantroGooglePlusDelegate(const SessionNotifier& notifySessionChanged);

    const platform::PlayGamesClient::SPAuthorization& getCurrentAuth() const { return currentAuth; }

    /*! The session of an authorisation; the empty session for none. */
    static GooglePlaySession sessionOf(const platform::PlayGamesClient::SPAuthorization& authorization);
    /*! A client's outcome as an Error; null for success. */
    static ::com::tessarine::core::SPError errorOf(const platform::PlayGamesClient::Outcome& outcome);

    void setLoginCallback(const SessionCallback& callback);
    void setLogoutCallback(const Callback& callback);
    void setShareCallback(const Callback& callback);
    void setLeaderboardCallback(const Callback& callback);
    void setAchievementsCallback(const Callback& callback);

    /*! Sign-in finished: keeps the authorisation, tells the listeners, then the login callback. */
    void signInFinished(const platform::PlayGamesClient::SPAuthorization& authorization,
                        const platform::PlayGamesClient::Outcome& outcome);
    /*! Disconnect finished: drops the authorisation, tells the listeners, then the logout callback. */
    void disconnectFinished(const platform::PlayGamesClient::Outcome& outcome);
    void shareFinished(const platform::PlayGamesClient::Outcome& outcome);
    void leaderboardFinished(const platform::PlayGamesClient::Outcome& outcome);
    void achievementsFinished(const platform::PlayGamesClient::Outcome& outcome);

private:
    static void replace(Callback& slot, const Callback& callback);
    static void answer(Callback& slot, const ::com::tessarine::core::SPError& error);

    SessionNotifier notifySessionChanged;
    platform::PlayGamesClient::SPAuthorization currentAuth;
    SessionCallback loginCallback;
    Callback logoutCallback;
    Callback shareCallback;
    Callback leaderboardCallback;
    Callback achievementsCallback;
};

} // namespace googleplaygames
} // namespace vantro

#endif
