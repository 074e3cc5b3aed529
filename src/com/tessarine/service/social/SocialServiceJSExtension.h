#ifndef COM_TESSARINE_SERVICE_SOCIAL_SOCIALSERVICEJSEXTENSION_H
#define COM_TESSARINE_SERVICE_SOCIAL_SOCIALSERVICEJSEXTENSION_H

#include <string>
#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtensionService.h"
#include "com/tessarine/service/social/SocialService.h"
#include "com/tessarine/service/social/SocialServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace social {

/*!
 @class SocialServiceJSExtension
 A configured SocialService for scripts, under the configuration's
 "extensionName" (the only key of its data, required). makeCall runs a
 command by its exact name and answers at once (a Boolean, an Array of
 Strings, a user's dictionary or null); the outcome of every request comes
 later as the event named like the listener callback. A text argument is
 the element's text, empty when it is absent or null; bad arguments never
 fail.

 A known command while no service is wired calls nothing, answers null and
 sets the call's error: code -1, "<command>: service not configured".
 Unknown commands answer null and set nothing. An exception of
 requestInitialization becomes the "onRequestInitializationFailed" event.
 Main thread only.
*/
class SocialServiceJSExtension : public js::AbstractJavaScriptExtensionService<SocialService>,
                                 public core::framework::Service,
                                 public SocialServiceListener {
    QPLX_CLASS_OBJECT
public:
    SocialServiceJSExtension();
    ~SocialServiceJSExtension() override;

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Reads "extensionName" (any value, as its text). Throws
     InvalidDictionaryKeyException for any other key and
     IllegalArgumentException when it is missing.
    */
    void init(const core::framework::SPServiceContext& context) override;
    void end() override;
    /*! Listens to the service, when one is wired. */
    void dependenciesSolved(const core::framework::SPServiceContext& context) override;

    std::string getExtensionName() override;
    core::SPObject makeCall(const std::string& command, const Arguments& arguments, core::SPError& error) override;

    void onRequestInitializationSucceed(const SPSocialService& service, const core::SPObject& data) override;
    void onRequestInitializationFailed(const SPSocialService& service, const core::SPObject& data,
                                       const core::SPError& error) override;
    void onRequestLoginSucceed(const SPSocialService& service, const SPUserInfo& user) override;
    void onRequestLoginFailed(const SPSocialService& service, const core::SPError& error) override;
    void onLogout(const SPSocialService& service) override;
    void onRequestUserInfoSucceed(const SPSocialService& service, const SPUserInfo& user) override;
    void onRequestUserInfoFailed(const SPSocialService& service, const std::string& userID,
                                 const core::SPError& error) override;
    void onRequestUserImageURLSucceed(const SPSocialService& service, const std::string& userID,
                                      const std::string& imageURL) override;
    void onRequestUserImageURLFailed(const SPSocialService& service, const std::string& userID,
                                     const core::SPError& error) override;
    void onRequestUserFriendsUserInfosSucceed(const SPSocialService& service, const std::string& userID,
                                              const std::vector<SPUserInfo>& friends) override;
    void onRequestUserFriendsUserInfosFailed(const SPSocialService& service, const std::string& userID,
                                             const core::SPError& error) override;
    void onRequestMessagePublicationSucceed(const SPSocialService& service, const SPMessage& message) override;
    void onRequestMessagePublicationFailed(const SPSocialService& service, const SPMessage& message,
                                           const core::SPError& error) override;

    /*! The text argument at index: its toString, empty when absent or null. */
    static std::string textArgument(const Arguments& arguments, std::size_t index);
    /*! An error's message as a String (null for no error). */
    static core::SPObject messageOf(const core::SPError& error);
    /*! An Error of code -1 with message. */
    static core::SPError callError(const std::string& message);

    /*! A records' dictionaries in an Array, in order. */
    template <typename Record> static core::SPObject dictionaries(const std::vector<std::shared_ptr<Record>>& records) {
        const core::SPArray array = core::Array::New();
        for (const auto& record : records) {
            array->add(record ? core::SPObject(record->toDictionary()) : core::SPObject());
        }
        return array;
    }

private:
    std::string extensionName;
};

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com

#endif
