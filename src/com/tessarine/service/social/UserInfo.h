#ifndef COM_TESSARINE_SERVICE_SOCIAL_USERINFO_H
#define COM_TESSARINE_SERVICE_SOCIAL_USERINFO_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class UserInfo
 One user of a social network.
*/
class UserInfo : public core::Object {
    QPLX_CLASS_OBJECT
public:
    UserInfo(const std::string& userID, const std::string& userName);
    ~UserInfo() override;

    const std::string& getUserID() const;
    const std::string& getUserName() const;

    /*! A new dictionary with one entry per field, under the field's name. */
    core::SPDictionary toDictionary() const;

private:
    std::string userID;
    std::string userName;
};

typedef std::shared_ptr<UserInfo> SPUserInfo;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
