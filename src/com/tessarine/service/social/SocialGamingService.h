#ifndef COM_TESSARINE_SERVICE_SOCIAL_SOCIALGAMINGSERVICE_H
#define COM_TESSARINE_SERVICE_SOCIAL_SOCIALGAMINGSERVICE_H

#include <memory>
#include <string>

#include "com/tessarine/service/social/SocialGamingServiceListener.h"
#include "com/tessarine/service/social/SocialService.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class SocialGamingService
 A game network beside the social one: scores and leaderboards,
 achievements, and the network's own views. Derives virtually from
 SocialService, so one class may implement both. Every request returns at
 once; its outcome reaches the gaming listeners later, on the main thread.
*/
class SocialGamingService : public virtual SocialService {
public:
    ~SocialGamingService() override;

    virtual void addSocialGamingServiceListener(const SPSocialGamingServiceListener& listener) = 0;
    virtual void removeSocialGamingServiceListener(const SPSocialGamingServiceListener& listener) = 0;
    virtual void requestUserAndFriendsScores(const std::string& userID, const std::string& leaderboardID) = 0;
    virtual void requestUserScore(const std::string& userID, const std::string& leaderboardID) = 0;
    virtual void submitUserScore(float64 score, const std::string& userID, const std::string& leaderboardID) = 0;
    virtual void showLeaderboardView(const std::string& leaderboardID) = 0;
    virtual void requestUserAchievements(const std::string& userID) = 0;
    virtual void requestAllAchievements() = 0;
    virtual void requestAchievementInfo(const std::string& achievementID) = 0;
    virtual void submitUserAchievement(const std::string& achievementID, const std::string& userID) = 0;
    virtual void showUserAchievementsView(const std::string& userID) = 0;
    virtual void resetUserAchievements(const std::string& userID) = 0;

    static core::SPClass classObject;
};

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
