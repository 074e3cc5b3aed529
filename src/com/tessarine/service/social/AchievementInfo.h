#ifndef COM_TESSARINE_SERVICE_SOCIAL_ACHIEVEMENTINFO_H
#define COM_TESSARINE_SERVICE_SOCIAL_ACHIEVEMENTINFO_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class AchievementInfo
 One achievement of a game.
*/
class AchievementInfo : public core::Object {
    QPLX_CLASS_OBJECT
public:
    AchievementInfo(const std::string& achievementID, const std::string& title, const std::string& description,
                    const std::string& imageURL, float64 points);
    ~AchievementInfo() override;

    const std::string& getAchievementID() const;
    const std::string& getTitle() const;
    const std::string& getDescription() const;
    const std::string& getImageURL() const;
    float64 getPoints() const;

    /*! A new dictionary with one entry per field, under the field's name; numbers as Float64. */
    core::SPDictionary toDictionary() const;

private:
    std::string achievementID;
    std::string title;
    std::string description;
    std::string imageURL;
    float64 points;
};

typedef std::shared_ptr<AchievementInfo> SPAchievementInfo;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
