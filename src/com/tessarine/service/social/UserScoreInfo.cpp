/*
 * Keeps one score entry, made of a user, a score, a picture address and a leaderboard. The values
 * are set once by the constructor, and toDictionary copies them out under the field names.
 */
#include "com/tessarine/service/social/UserScoreInfo.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/String.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::social::UserScoreInfo)

namespace com {
namespace tessarine {
namespace service {
namespace social {

// Four of the five arguments are strings, so the compiler does not notice two of them swapped;
// keep to the declared order.
UserScoreInfo::UserScoreInfo(const std::string& userID, float64 score, const std::string& userName,
                             const std::string& imageURL, const std::string& leaderboardID)
    : userID(userID), score(score), userName(userName), imageURL(imageURL), leaderboardID(leaderboardID) {
}

UserScoreInfo::~UserScoreInfo() = default;

const std::string& UserScoreInfo::getUserID() const {
    return userID;
}

float64 UserScoreInfo::getScore() const {
    return score;
}

const std::string& UserScoreInfo::getUserName() const {
    return userName;
}

// Like the other string getters, returns a reference that is valid only while this object lives.
const std::string& UserScoreInfo::getImageURL() const {
    return imageURL;
}

const std::string& UserScoreInfo::getLeaderboardID() const {
    return leaderboardID;
}

core::SPDictionary UserScoreInfo::toDictionary() const {
    const core::SPDictionary dictionary = core::Dictionary::New();
    dictionary->put("userID", core::String::New(userID));
    // The dictionary takes objects, so the plain number is wrapped first.
    dictionary->put("score", core::Float64::New(score));
    dictionary->put("userName", core::String::New(userName));
    dictionary->put("imageURL", core::String::New(imageURL));
    dictionary->put("leaderboardID", core::String::New(leaderboardID));
    return dictionary;
}

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
