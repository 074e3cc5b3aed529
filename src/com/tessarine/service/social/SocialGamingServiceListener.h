/*
 * Defines the callbacks through which a SocialGamingService reports on scores, leaderboards,
 * achievements and its two views. Outcomes come as pairs, one callback for success and one for
 * failure, and the views add a third for being closed. There is no request token: a receiver
 * matches an answer to its request by the IDs passed along, where the callback has them. All
 * callbacks are pure virtual, so a concrete listener has to define even those it has no use for.
 */
#ifndef COM_TESSARINE_SERVICE_SOCIAL_SOCIALGAMINGSERVICELISTENER_H
#define COM_TESSARINE_SERVICE_SOCIAL_SOCIALGAMINGSERVICELISTENER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/service/social/AchievementInfo.h"
#include "com/tessarine/service/social/UserScoreInfo.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

// A forward declaration is enough, because the callbacks mention the service just through a shared
// pointer. Code that calls methods on it needs the full type.
class SocialGamingService;
typedef std::shared_ptr<SocialGamingService> SPSocialGamingService;

/*!
 @class SocialGamingServiceListener
 Hears the outcome of every gaming request of a SocialGamingService;
 service is the one reporting. Called on the main thread.
*/
class SocialGamingServiceListener {
public:
    // Virtual, so that deleting through a pointer to this interface also runs the destructor of
    // the implementing class.
    virtual ~SocialGamingServiceListener();

    // No user or leaderboard is passed beside the list, unlike in the failure callback.
    virtual void onRequestUserAndFriendsScoresSucceed(const SPSocialGamingService& service,
                                                      const std::vector<SPUserScoreInfo>& scores) = 0;
    virtual void onRequestUserAndFriendsScoresFailed(const SPSocialGamingService& service, const std::string& userID,
                                                     const std::string& leaderboardID, const core::SPError& error) = 0;
    // An implementer should test score before using it; the script extension does so and reports
    // null.
    virtual void onRequestUserScoreSucceed(const SPSocialGamingService& service, const SPUserScoreInfo& score) = 0;
    virtual void onRequestUserScoreFailed(const SPSocialGamingService& service, const std::string& userID,
                                          const std::string& leaderboardID, const core::SPError& error) = 0;
    // The score comes last here, whereas the submitUserScore request takes it first.
    virtual void onSubmitUserScoreSucceed(const SPSocialGamingService& service, const std::string& userID,
                                          const std::string& leaderboardID, float64 score) = 0;
    // Repeats the score that was refused, so a listener can offer it again without having stored
    // it.
    virtual void onSubmitUserScoreFailed(const SPSocialGamingService& service, const std::string& userID,
                                         const std::string& leaderboardID, float64 score,
                                         const core::SPError& error) = 0;
    virtual void onLeaderboardViewSucceed(const SPSocialGamingService& service, const std::string& leaderboardID) = 0;
    virtual void onLeaderboardViewFailed(const SPSocialGamingService& service, const std::string& leaderboardID,
                                         const core::SPError& error) = 0;
    // Reports the end of the view, separately from whether showing it succeeded.
    virtual void onLeaderboardViewClosed(const SPSocialGamingService& service, const std::string& leaderboardID) = 0;
    virtual void onRequestUserAchievementsSucceed(const SPSocialGamingService& service, const std::string& userID,
                                                  const std::vector<SPAchievementInfo>& achievements) = 0;
    virtual void onRequestUserAchievementsFailed(const SPSocialGamingService& service, const std::string& userID,
                                                 const core::SPError& error) = 0;
    // Carries no user ID, since the request names no user.
    virtual void onRequestAllAchievementsSucceed(const SPSocialGamingService& service,
                                                 const std::vector<SPAchievementInfo>& achievements) = 0;
    virtual void onRequestAllAchievementsFailed(const SPSocialGamingService& service, const core::SPError& error) = 0;
    virtual void onRequestAchievementInfoSucceed(const SPSocialGamingService& service,
                                                 const SPAchievementInfo& achievement) = 0;
    virtual void onRequestAchievementInfoFailed(const SPSocialGamingService& service, const std::string& achievementID,
                                                const core::SPError& error) = 0;
    // Achievement first, then user. Both are strings, so an override that swaps them still
    // compiles.
    virtual void onSubmitUserAchievementSucceed(const SPSocialGamingService& service, const std::string& achievementID,
                                                const std::string& userID) = 0;
    virtual void onSubmitUserAchievementFailed(const SPSocialGamingService& service, const std::string& achievementID,
                                               const std::string& userID, const core::SPError& error) = 0;
    // Brings the user ID alone, with no list of what was reset.
    virtual void onResetUserAchievementsSucceed(const SPSocialGamingService& service, const std::string& userID) = 0;
    virtual void onResetUserAchievementsFailed(const SPSocialGamingService& service, const std::string& userID,
                                               const core::SPError& error) = 0;
    // The view callbacks for achievements name no user, although the request to show the view
    // takes one.
    virtual void onAchievementsViewSucceed(const SPSocialGamingService& service) = 0;
    virtual void onAchievementsViewFailed(const SPSocialGamingService& service, const core::SPError& error) = 0;
    virtual void onAchievementsViewClosed(const SPSocialGamingService& service) = 0;
};

// The pointer type under which a listener is registered with the service.
typedef std::shared_ptr<SocialGamingServiceListener> SPSocialGamingServiceListener;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
