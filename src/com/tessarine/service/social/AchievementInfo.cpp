/*
 * Holds the data of one achievement, fixed at construction since there are no setters, and exports
 * it as a dictionary. The getters hand out the stored values, and toDictionary wraps the same
 * values in core objects.
 */
#include "com/tessarine/service/social/AchievementInfo.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/String.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::social::AchievementInfo)

namespace com {
namespace tessarine {
namespace service {
namespace social {

AchievementInfo::AchievementInfo(const std::string& achievementID, const std::string& title,
                                 const std::string& description, const std::string& imageURL, float64 points)
    : achievementID(achievementID), title(title), description(description), imageURL(imageURL), points(points) {
}

AchievementInfo::~AchievementInfo() = default;

// Returns a reference to the field, as the other text getters do, so it is valid only while this
// object lives; copy the string to keep it longer.
const std::string& AchievementInfo::getAchievementID() const {
    return achievementID;
}

const std::string& AchievementInfo::getTitle() const {
    return title;
}

const std::string& AchievementInfo::getDescription() const {
    return description;
}

const std::string& AchievementInfo::getImageURL() const {
    return imageURL;
}

float64 AchievementInfo::getPoints() const {
    return points;
}

// Builds a fresh dictionary on each call, so changing the result does not affect this object.
// Empty texts are written too, so all five keys are present.
core::SPDictionary AchievementInfo::toDictionary() const {
    const core::SPDictionary dictionary = core::Dictionary::New();
    dictionary->put("achievementID", core::String::New(achievementID));
    dictionary->put("title", core::String::New(title));
    dictionary->put("description", core::String::New(description));
    dictionary->put("imageURL", core::String::New(imageURL));
    dictionary->put("points", core::Float64::New(points));
    return dictionary;
}

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
