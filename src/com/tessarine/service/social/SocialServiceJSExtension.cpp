/*
 * Exposes a SocialService to scripts: makeCall turns a command name and its arguments into a
 * service call, and the listener callbacks turn the service's reports into script events. State
 * queries answer at once with a value, while requests return null and report later. The order of
 * use is init, which sets the name, then dependenciesSolved, which subscribes to the service, and
 * after that the commands. The static helpers for texts, messages and errors are shared with the
 * gaming extension, which falls back on this makeCall for commands that are not its own.
 */
#include "com/tessarine/service/social/SocialServiceJSExtension.h"

#include <algorithm>
#include <exception>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ServiceContext.h"

QPLX_REGISTER_CLASS(com::tessarine::service::social::SocialServiceJSExtension)

namespace com {
namespace tessarine {
namespace service {
namespace social {

namespace {

const char* const VERSION = "0.0.1";

// Each name needs its branch in makeCall. The closing else there serves
// requestMessagePublicationWithDialog, so a name added here alone would be treated as a
// publication.
const std::string COMMANDS[] = {"requestInitialization",
                                "isInitialized",
                                "isLoggedIn",
                                "getPermissions",
                                "hasPublishPermission",
                                "requestLogin",
                                "requestLogout",
                                "requestUserInfo",
                                "getLoggedInUserInfo",
                                "requestUserImageURL",
                                "requestUserFriendsUserInfos",
                                "requestMessagePublicationWithDialog"};

// Maps the script's size word to a service code. The match is exact: "large" gives
// IMAGE_SIZE_LARGE, while "Large", an unknown word or a null argument falls through to
// IMAGE_SIZE_DEFAULT.
int32 imageSizeCode(const js::AbstractJavaScriptExtension::Arguments& arguments) {
    if (arguments.empty()) {
        return SocialService::IMAGE_SIZE_DEFAULT;
    }
    const std::string word = SocialServiceJSExtension::textArgument(arguments, 0);
    return word == "large"    ? SocialService::IMAGE_SIZE_LARGE
           : word == "medium" ? SocialService::IMAGE_SIZE_MEDIUM
           : word == "thumb"  ? SocialService::IMAGE_SIZE_THUMB
                              : SocialService::IMAGE_SIZE_DEFAULT;
}

core::SPObject text(const std::string& value) {
    return core::String::New(value);
}

} // namespace

SocialServiceJSExtension::SocialServiceJSExtension() = default;

SocialServiceJSExtension::~SocialServiceJSExtension() = default;

uint32 SocialServiceJSExtension::getVersionMajor() {
    return 0;
}

uint32 SocialServiceJSExtension::getVersionMinor() {
    return 0;
}

uint32 SocialServiceJSExtension::getVersionRevision() {
    return 0;
}

std::string SocialServiceJSExtension::getVersion() {
    return VERSION;
}

// Reads the configuration, whose one accepted key is extensionName. Until this has run,
// getExtensionName has no configured name to return.
void SocialServiceJSExtension::init(const core::framework::SPServiceContext& context) {
    static const std::string VALID_KEYS[] = {"extensionName"};
    // The count has to match the length of VALID_KEYS, as a pointer to the array does not carry
    // it.
    context->checkValidKeys(VALID_KEYS, 1);
    extensionName = context->getValue("extensionName", true)->toString();
}

void SocialServiceJSExtension::end() {
}

void SocialServiceJSExtension::dependenciesSolved(const core::framework::SPServiceContext&) {
    // Having no service is accepted here; it shows later, when a command is called and makeCall
    // sets an error.
    if (service) {
        service->addSocialServiceListener(getSPThis<SocialServiceListener>());
    }
}

std::string SocialServiceJSExtension::getExtensionName() {
    return extensionName;
}

std::string SocialServiceJSExtension::textArgument(const Arguments& arguments, std::size_t index) {
    // The bounds test comes first so that a short list is not read past its end. Missing and null
    // arguments both become an empty string, and objects of other types are taken by their
    // toString text.
    return index < arguments.size() && arguments[index] ? arguments[index]->toString() : std::string();
}

// Reduces an error to its message, as events do not carry the code. A null error gives null, so
// callers can pass on what they received without a test.
core::SPObject SocialServiceJSExtension::messageOf(const core::SPError& error) {
    return error ? text(error->getMessage()) : core::SPObject();
}

// Builds the error for a call refused before it reaches the service. The code is the same for all
// refusals, so the message has to tell them apart.
core::SPError SocialServiceJSExtension::callError(const std::string& message) {
    return std::make_shared<core::Error>(-1, message, core::SPObject());
}

// Looks up the name, then tests the service, then runs the matching branch. Null is the answer of
// every request, so a caller has to look at error to notice a missing service.
core::SPObject SocialServiceJSExtension::makeCall(const std::string& command, const Arguments& arguments,
                                                  core::SPError& error) {
    // An unknown name is not an error here: the result is null and error stays as the caller
    // passed it.
    if (std::find(std::begin(COMMANDS), std::end(COMMANDS), command) == std::end(COMMANDS)) {
        return core::SPObject();
    }
    if (!service) {
        error = callError(command + ": service not configured");
        return core::SPObject();
    }
    if (command == "requestInitialization") {
        // With no arguments the service receives null, the same as when the script passes null
        // itself.
        const core::SPObject value = arguments.empty() ? core::SPObject() : arguments[0];
        try {
            service->requestInitialization(value);
        } catch (const std::exception& failure) {
            // A throw is reported as the event a later failure would raise, so scripts have one
            // place to handle both. A what() of "no network" arrives as the given value followed
            // by "no network". The callback is called directly on this object, and the command
            // itself still returns null without an error.
            onRequestInitializationFailed(service, value,
                                          std::make_shared<core::Error>(0, failure.what(), core::SPObject()));
        }
    } else if (command == "isInitialized") {
        return core::Boolean::New(service->isInitialized());
    } else if (command == "isLoggedIn") {
        return core::Boolean::New(service->isLoggedIn());
    } else if (command == "getPermissions") {
        // Built afresh for each call and in the service's order; when nothing is granted the
        // script gets an empty array, not null.
        const core::SPArray permissions = core::Array::New();
        for (const std::string& permission : service->getPermissions()) {
            permissions->add(text(permission));
        }
        return permissions;
    } else if (command == "hasPublishPermission") {
        return core::Boolean::New(service->hasPublishPermission());
    } else if (command == "requestLogin") {
        service->requestLogin();
    } else if (command == "requestLogout") {
        service->requestLogout();
    } else if (command == "requestUserInfo") {
        service->requestUserInfo(textArgument(arguments, 0));
    } else if (command == "getLoggedInUserInfo") {
        // The service returns a reference to its own pointer. The copy keeps the user alive until
        // the dictionary has been made.
        const SPUserInfo user = service->getLoggedInUserInfo();
        return user ? core::SPObject(user->toDictionary()) : core::SPObject();
    } else if (command == "requestUserImageURL") {
        // The size word stands at index 0 and the user ID at index 1, the reverse of what a reader
        // used to the other commands may expect.
        service->requestUserImageURL(imageSizeCode(arguments), textArgument(arguments, 1));
    } else if (command == "requestUserFriendsUserInfos") {
        service->requestUserFriendsUserInfos(textArgument(arguments, 0));
    } else {
        // An argument that is missing, null or not a Dictionary leaves fields null; the
        // publication is then skipped and null returned.
        const core::SPDictionary fields =
            arguments.empty() ? nullptr : std::dynamic_pointer_cast<core::Dictionary>(arguments[0]);
        if (fields) {
            // A new Message per call, so fields from an earlier publication cannot carry over into
            // this one.
            const SPMessage message = std::make_shared<Message>();
            message->fromDictionary(fields);
            service->requestMessagePublicationWithDialog(message);
        }
    }
    return core::SPObject();
}

void SocialServiceJSExtension::onRequestInitializationSucceed(const SPSocialService&, const core::SPObject& data) {
    notifyEventListeners("onRequestInitializationSucceed", data);
}

// Has two callers: the service, for a failure found later, and makeCall, when
// requestInitialization throws. The data comes first and the message second in both cases.
void SocialServiceJSExtension::onRequestInitializationFailed(const SPSocialService&, const core::SPObject& data,
                                                             const core::SPError& error) {
    notifyEventListeners("onRequestInitializationFailed", Arguments{data, messageOf(error)});
}

void SocialServiceJSExtension::onRequestLoginSucceed(const SPSocialService&, const SPUserInfo& user) {
    // A null user still raises the event, with null in place of the dictionary.
    notifyEventListeners("onRequestLoginSucceed", user ? core::SPObject(user->toDictionary()) : core::SPObject());
}

void SocialServiceJSExtension::onRequestLoginFailed(const SPSocialService&, const core::SPError& error) {
    notifyEventListeners("onRequestLoginFailed", messageOf(error));
}

void SocialServiceJSExtension::onLogout(const SPSocialService&) {
    notifyEventListeners("onLogout", core::SPObject());
}

void SocialServiceJSExtension::onRequestUserInfoSucceed(const SPSocialService&, const SPUserInfo& user) {
    notifyEventListeners("onRequestUserInfoSucceed", user ? core::SPObject(user->toDictionary()) : core::SPObject());
}

void SocialServiceJSExtension::onRequestUserInfoFailed(const SPSocialService&, const std::string& userID,
                                                       const core::SPError& error) {
    // The user ID comes first in the user events that carry several values, which lets a script
    // match the answer to its request.
    notifyEventListeners("onRequestUserInfoFailed", Arguments{text(userID), messageOf(error)});
}

void SocialServiceJSExtension::onRequestUserImageURLSucceed(const SPSocialService&, const std::string& userID,
                                                            const std::string& imageURL) {
    notifyEventListeners("onRequestUserImageURLSucceed", Arguments{text(userID), text(imageURL)});
}

void SocialServiceJSExtension::onRequestUserImageURLFailed(const SPSocialService&, const std::string& userID,
                                                           const core::SPError& error) {
    notifyEventListeners("onRequestUserImageURLFailed", Arguments{text(userID), messageOf(error)});
}

void SocialServiceJSExtension::onRequestUserFriendsUserInfosSucceed(const SPSocialService&, const std::string& userID,
                                                                    const std::vector<SPUserInfo>& friends) {
    // The ID is that of the user whose friends were asked for; the friends follow as one converted
    // list in second place.
    notifyEventListeners("onRequestUserFriendsUserInfosSucceed", Arguments{text(userID), dictionaries(friends)});
}

void SocialServiceJSExtension::onRequestUserFriendsUserInfosFailed(const SPSocialService&, const std::string& userID,
                                                                   const core::SPError& error) {
    notifyEventListeners("onRequestUserFriendsUserInfosFailed", Arguments{text(userID), messageOf(error)});
}

void SocialServiceJSExtension::onRequestMessagePublicationSucceed(const SPSocialService&, const SPMessage& message) {
    notifyEventListeners("onRequestMessagePublicationSucceed",
                         message ? core::SPObject(message->toDictionary()) : core::SPObject());
}

void SocialServiceJSExtension::onRequestMessagePublicationFailed(const SPSocialService&, const SPMessage& message,
                                                                 const core::SPError& error) {
    // Sends the message back with the failure so that a script can see which publication it
    // concerns. Either place may be null, but there are always two.
    notifyEventListeners(
        "onRequestMessagePublicationFailed",
        Arguments{message ? core::SPObject(message->toDictionary()) : core::SPObject(), messageOf(error)});
}

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
