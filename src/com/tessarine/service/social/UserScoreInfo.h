#ifndef COM_TESSARINE_SERVICE_SOCIAL_USERSCOREINFO_H
#define COM_TESSARINE_SERVICE_SOCIAL_USERSCOREINFO_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class UserScoreInfo
 One user's score on one leaderboard.
*/
class UserScoreInfo : public core::Object {
    QPLX_CLASS_OBJECT
public:
    UserScoreInfo(const std::string& userID, float64 score, const std::string& userName, const std::string& imageURL,
                  const std::string& leaderboardID);
    ~UserScoreInfo() override;

    const std::string& getUserID() const;
    float64 getScore() const;
    const std::string& getUserName() const;
    const std::string& getImageURL() const;
    const std::string& getLeaderboardID() const;

    /*! A new dictionary with one entry per field, under the field's name; numbers as Float64. */
    core::SPDictionary toDictionary() const;

private:
    std::string userID;
    float64 score;
    std::string userName;
    std::string imageURL;
    std::string leaderboardID;
};

typedef std::shared_ptr<UserScoreInfo> SPUserScoreInfo;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
