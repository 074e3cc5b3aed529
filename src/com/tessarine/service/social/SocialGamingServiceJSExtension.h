#ifndef COM_TESSARINE_SERVICE_SOCIAL_SOCIALGAMINGSERVICEJSEXTENSION_H
#define COM_TESSARINE_SERVICE_SOCIAL_SOCIALGAMINGSERVICEJSEXTENSION_H

#include <string>
#include <vector>

#include "com/tessarine/service/social/SocialGamingService.h"
#include "com/tessarine/service/social/SocialGamingServiceListener.h"
#include "com/tessarine/service/social/SocialServiceJSExtension.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class SocialGamingServiceJSExtension
 The social extension with the gaming commands of a configured
 SocialGamingService: scores, leaderboards and achievements. Every gaming
 command answers null; its outcome comes later as the event named like the
 gaming listener callback. The score requests always name the leaderboard
 "", the leaderboard view always "leaderboard". Other commands are the
 social extension's.

 A gaming command whose arguments fail a check calls nothing and sets the
 call's error (code -1, the command's name followed by the check's text).
 With no service wired, or one that is not a SocialGamingService, a gaming
 command sets the error "<command>: service not configured" or "<command>:
 service is not a SocialGamingService"; dependenciesSolved then skips the
 gaming registration (with a WARNING) and keeps the social one. Main thread
 only.
*/
class SocialGamingServiceJSExtension : public SocialServiceJSExtension, public SocialGamingServiceListener {
    QPLX_CLASS_OBJECT
public:
    SocialGamingServiceJSExtension();
    ~SocialGamingServiceJSExtension() override;

    /*! Listens to the gaming service first, then as the social extension does. */
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;
    core::SPObject makeCall(const std::string& command, const Arguments& arguments, core::SPError& error) override;

    void onRequestUserAndFriendsScoresSucceed(const SPSocialGamingService& service,
                                              const std::vector<SPUserScoreInfo>& scores) override;
    void onRequestUserAndFriendsScoresFailed(const SPSocialGamingService& service, const std::string& userID,
                                             const std::string& leaderboardID, const core::SPError& error) override;
    void onRequestUserScoreSucceed(const SPSocialGamingService& service, const SPUserScoreInfo& score) override;
    void onRequestUserScoreFailed(const SPSocialGamingService& service, const std::string& userID,
                                  const std::string& leaderboardID, const core::SPError& error) override;
    void onSubmitUserScoreSucceed(const SPSocialGamingService& service, const std::string& userID,
                                  const std::string& leaderboardID, float64 score) override;
    void onSubmitUserScoreFailed(const SPSocialGamingService& service, const std::string& userID,
                                 const std::string& leaderboardID, float64 score, const core::SPError& error) override;
    void onLeaderboardViewSucceed(const SPSocialGamingService& service, const std::string& leaderboardID) override;
    void onLeaderboardViewFailed(const SPSocialGamingService& service, const std::string& leaderboardID,
                                 const core::SPError& error) override;
    void onLeaderboardViewClosed(const SPSocialGamingService& service, const std::string& leaderboardID) override;
    void onRequestUserAchievementsSucceed(const SPSocialGamingService& service, const std::string& userID,
                                          const std::vector<SPAchievementInfo>& achievements) override;
    void onRequestUserAchievementsFailed(const SPSocialGamingService& service, const std::string& userID,
                                         const core::SPError& error) override;
    void onRequestAllAchievementsSucceed(const SPSocialGamingService& service,
                                         const std::vector<SPAchievementInfo>& achievements) override;
    void onRequestAllAchievementsFailed(const SPSocialGamingService& service, const core::SPError& error) override;
    void onRequestAchievementInfoSucceed(const SPSocialGamingService& service,
                                         const SPAchievementInfo& achievement) override;
    void onRequestAchievementInfoFailed(const SPSocialGamingService& service, const std::string& achievementID,
                                        const core::SPError& error) override;
    void onSubmitUserAchievementSucceed(const SPSocialGamingService& service, const std::string& achievementID,
                                        const std::string& userID) override;
    void onSubmitUserAchievementFailed(const SPSocialGamingService& service, const std::string& achievementID,
                                       const std::string& userID, const core::SPError& error) override;
    void onResetUserAchievementsSucceed(const SPSocialGamingService& service, const std::string& userID) override;
    void onResetUserAchievementsFailed(const SPSocialGamingService& service, const std::string& userID,
                                       const core::SPError& error) override;
    void onAchievementsViewSucceed(const SPSocialGamingService& service) override;
    void onAchievementsViewFailed(const SPSocialGamingService& service, const core::SPError& error) override;
    void onAchievementsViewClosed(const SPSocialGamingService& service) override;
};

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
