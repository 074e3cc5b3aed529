#ifndef COM_TESSARINE_SERVICE_SOCIAL_SOCIALSERVICE_H
#define COM_TESSARINE_SERVICE_SOCIAL_SOCIALSERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/social/Message.h"
#include "com/tessarine/service/social/SocialServiceListener.h"
#include "com/tessarine/service/social/UserInfo.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class SocialService
 A social network: initialisation, login and logout, permissions, a user's
 profile, picture and friends, publication. No class of the system
 implements it; a deployment configures one (a framework Service and an
 Object). Every request returns at once and reports its outcome to the
 listeners later, on the main thread; the queries answer from the current
 state.
*/
class SocialService {
public:
    /*! Image size codes of requestUserImageURL. */
    static const int32 IMAGE_SIZE_THUMB = 0;
    static const int32 IMAGE_SIZE_DEFAULT = 1;
    static const int32 IMAGE_SIZE_MEDIUM = 2;
    static const int32 IMAGE_SIZE_LARGE = 3;

    virtual ~SocialService();

    virtual void addSocialServiceListener(const SPSocialServiceListener& listener) = 0;
    virtual void removeSocialServiceListener(const SPSocialServiceListener& listener) = 0;
    /*! parameters: what the script gave, or null. May throw a std::exception. */
    virtual void requestInitialization(const core::SPObject& parameters) = 0;
    virtual bool isInitialized() = 0;
    virtual void requestLogin() = 0;
    virtual void requestLogout() = 0;
    virtual bool isLoggedIn() = 0;
    /*! The permissions the user granted, in the service's order. */
    virtual std::vector<std::string> getPermissions() = 0;
    virtual bool hasPublishPermission() = 0;
    virtual void requestUserInfo(const std::string& userID) = 0;
    /*! imageSize: one of the IMAGE_SIZE_ codes. */
    virtual void requestUserImageURL(int32 imageSize, const std::string& userID) = 0;
    virtual void requestUserFriendsUserInfos(const std::string& userID) = 0;
    virtual void requestMessagePublicationWithDialog(const SPMessage& message) = 0;
    /*! Publishes without the network's dialog; its outcome is reported as the dialog's is. */
    virtual void requestMessagePublication(const SPMessage& message) = 0;
    /*! The logged-in user, or null when nobody is logged in. */
    virtual const SPUserInfo& getLoggedInUserInfo() = 0;

    virtual core::SPClass getClass() const = 0;

    static core::SPClass classObject;
};

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
