/*
 * Declares the callbacks through which a social service reports how its requests ended. Each
 * request has a success and a failure callback, the failure one carrying the error, while a logout
 * has a single callback. The service comes first in each call, so one listener can serve several
 * services and still tell them apart.
 */
#ifndef COM_TESSARINE_SERVICE_SOCIAL_SOCIALSERVICELISTENER_H
#define COM_TESSARINE_SERVICE_SOCIAL_SOCIALSERVICELISTENER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/social/Message.h"
#include "com/tessarine/service/social/UserInfo.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

// The name alone is enough for the shared pointers in these signatures; code that calls into the
// service has to include its full header.
class SocialService;
typedef std::shared_ptr<SocialService> SPSocialService;

/*!
 @class SocialServiceListener
 Hears the outcome of every request of a SocialService; service is the one
 reporting. Records and their vectors' elements are never null. Called on
 the main thread.
*/
class SocialServiceListener {
public:
    // Virtual, so that deleting an implementation through a pointer to this interface runs its own
    // destructor too.
    virtual ~SocialServiceListener();

    virtual void onRequestInitializationSucceed(const SPSocialService& service, const core::SPObject& data) = 0;
    virtual void onRequestInitializationFailed(const SPSocialService& service, const core::SPObject& data,
                                               const core::SPError& error) = 0;
    virtual void onRequestLoginSucceed(const SPSocialService& service, const SPUserInfo& user) = 0;
    // A failed login has no user to name, so only the error comes with it.
    virtual void onRequestLoginFailed(const SPSocialService& service, const core::SPError& error) = 0;
    virtual void onLogout(const SPSocialService& service) = 0;
    virtual void onRequestUserInfoSucceed(const SPSocialService& service, const SPUserInfo& user) = 0;
    // No record exists after a failure, so the requested id is passed to show which lookup failed.
    virtual void onRequestUserInfoFailed(const SPSocialService& service, const std::string& userID,
                                         const core::SPError& error) = 0;
    virtual void onRequestUserImageURLSucceed(const SPSocialService& service, const std::string& userID,
                                              const std::string& imageURL) = 0;
    virtual void onRequestUserImageURLFailed(const SPSocialService& service, const std::string& userID,
                                             const core::SPError& error) = 0;
    virtual void onRequestUserFriendsUserInfosSucceed(const SPSocialService& service, const std::string& userID,
                                                      const std::vector<SPUserInfo>& friends) = 0;
    virtual void onRequestUserFriendsUserInfosFailed(const SPSocialService& service, const std::string& userID,
                                                     const core::SPError& error) = 0;
    virtual void onRequestMessagePublicationSucceed(const SPSocialService& service, const SPMessage& message) = 0;
    // Hands back the message itself, which lets the listener match the failure to what it tried to
    // publish.
    virtual void onRequestMessagePublicationFailed(const SPSocialService& service, const SPMessage& message,
                                                   const core::SPError& error) = 0;

    // Declared here because the interface does not derive from core::Object.
    virtual core::SPClass getClass() const = 0;

    static core::SPClass classObject;
};

typedef std::shared_ptr<SocialServiceListener> SPSocialServiceListener;

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
