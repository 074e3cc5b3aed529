/*
 * Turns named script calls into operations of the wired service and brings the results back to
 * scripts. makeCallAsync checks the name, wraps the trailing callback in a ScriptAnswer, and hands
 * the service a function holding a copy of it, so the answer can arrive after the call has
 * returned. Session changes take a path of their own: dependenciesSolved registers this object as
 * a listener, onSessionChanged passes each change on as a script event, and end removes the
 * registration.
 */
#include "vantro/googleplaygames/GooglePlayGamesServiceJSExtension.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/JSONUtils.h"

QPLX_REGISTER_CLASS(vantro::googleplaygames::GooglePlayGamesServiceJSExtension)

namespace vantro {
namespace googleplaygames {

namespace {

using ::com::tessarine::core::Dictionary;
using ::com::tessarine::core::SPDictionary;
using ::com::tessarine::core::SPError;
using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::String;
using ::com::tessarine::service::js::AbstractJavaScriptExtension;
typedef AbstractJavaScriptExtension::Arguments Arguments;

const char* const VERSION = "0.0.1";

// Sends an answer to the script callback, when there is one.
class ScriptAnswer {
public:
    // Only the last argument is tried. The emptiness test comes first because back() on an empty
    // list is undefined, and an argument of another type casts to null, which leaves no callback.
    explicit ScriptAnswer(const Arguments& arguments)
        : function(arguments.empty() ? nullptr
                                     : std::dynamic_pointer_cast<::com::tessarine::core::Function>(arguments.back())) {}

    bool present() const { return function != nullptr; }

    // Without a callback the answer is dropped here, so the commands need not test for one. The
    // method is const because the lambdas that capture a ScriptAnswer by value can only call const
    // methods on it.
    void operator()(const Arguments& answer) const {
        if (function) {
            function->invokeAsync(answer, ::com::tessarine::core::Function::AsyncFunctionCallback());
        }
    }

private:
    ::com::tessarine::core::SPFunction function;
};

// The arguments the script gave before its callback.
Arguments givenArguments(const Arguments& arguments, const ScriptAnswer& answer) {
    // With a callback present there is at least one argument, so end() - 1 is valid: (id, 2,
    // callback) gives (id, 2), and (callback) alone gives an empty list.
    return answer.present() ? Arguments(arguments.begin(), arguments.end() - 1) : arguments;
}

// Adapts the callback for operations that report only an error; the script function gets one
// argument, null on success. The capture is a copy because the ScriptAnswer in makeCallAsync is
// gone once that method returns.
GooglePlayGamesService::Callback errorAnswer(const ScriptAnswer& answer) {
    return [answer](const SPError& error) { answer({error}); };
}

std::string text(const SPDictionary& dictionary, const std::string& key, const std::string& defaultText) {
    return dictionary->getCheckedDefaultValue<String>(key, String(defaultText))->getText();
}

// A "body" entry as bytes: a dictionary as its JSON text, anything else as its text; null when that text is empty.
::com::tessarine::core::SPData bodyOf(const SPObject& body) {
    // Tested first because toString below would go through the null pointer.
    if (!body) {
        return ::com::tessarine::core::SPData();
    }
    // The cast only tests the type; its result is not kept.
    const std::string bytes = std::dynamic_pointer_cast<Dictionary>(body)
                                  ? ::com::tessarine::core::util::JSONUtils::SPObjectToJSON(body)
                                  : body->toString();
    return bytes.empty() ? ::com::tessarine::core::SPData() : ::com::tessarine::core::Data::New(bytes);
}

} // namespace

const char* const GooglePlayGamesServiceJSExtension::DEFAULT_EXTENSION_NAME = "QPLX_SRV_GOOGLE_PLAY_GAMES";

GooglePlayGamesServiceJSExtension::GooglePlayGamesServiceJSExtension() = default;

GooglePlayGamesServiceJSExtension::~GooglePlayGamesServiceJSExtension() = default;

uint32 GooglePlayGamesServiceJSExtension::getVersionMajor() {
    return 0;
}

uint32 GooglePlayGamesServiceJSExtension::getVersionMinor() {
    return 0;
}

uint32 GooglePlayGamesServiceJSExtension::getVersionRevision() {
    return 0;
}

std::string GooglePlayGamesServiceJSExtension::getVersion() {
    return VERSION;
}

// Until this has run, extensionName is empty and getExtensionName returns that empty text. The
// context is used unchecked, so it must not be null.
void GooglePlayGamesServiceJSExtension::init(const ::com::tessarine::core::framework::SPServiceContext& context) {
    extensionName = context->getCheckedDefaultValue<String>("extensionName", String(DEFAULT_EXTENSION_NAME))->getText();
}

// Undoes dependenciesSolved. Without a service nothing was registered, so there is nothing to
// remove.
void GooglePlayGamesServiceJSExtension::end() {
    if (service) {
        service->removeServiceListener(getSPThis<GooglePlayGamesServiceListener>());
    }
}

// A listener list such as the one in AbstractGooglePlayGamesService holds shared pointers, so it
// keeps this extension alive until end takes it out. Calling this twice is harmless, since
// addServiceListener skips an object already listed.
void GooglePlayGamesServiceJSExtension::dependenciesSolved(const ::com::tessarine::core::framework::SPServiceContext&) {
    if (service) {
        service->addServiceListener(getSPThis<GooglePlayGamesServiceListener>());
    }
}

std::string GooglePlayGamesServiceJSExtension::getExtensionName() {
    return extensionName;
}

// For calls that cannot go on without a service, unlike end and dependenciesSolved, which simply
// skip a null one. The reference is to the member itself, so it must not outlive this object.
const SPGooglePlayGamesService& GooglePlayGamesServiceJSExtension::checkedService() const {
    if (!service) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException, "service not configured");
    }
    return service;
}

SPObject GooglePlayGamesServiceJSExtension::makeCall(const std::string& functionName, const Arguments&, SPError&) {
    // Answered without going through checkedService, so it works even when no service is wired.
    if (functionName == "getLocalPlayer") {
        return SPObject();
    }
    QPLX_THROW(::com::tessarine::core::IllegalArgumentException, "unknown functionName");
}

// The error parameter is left unnamed: a failure before the operation starts is thrown, and a
// later one reaches the script as the error in the answer.
void GooglePlayGamesServiceJSExtension::makeCallAsync(const std::string& functionName, const Arguments& arguments,
                                                      SPError&) {
    // Keep this list in step with the branches below. The last branch is a plain else meant for
    // "shareMessage", so a name added here without its own branch would be run as a share.
    static const char* const COMMANDS[] = {"authorize",        "disconnect",      "request",           "init",
                                           "showAchievements", "showLeaderboard", "unlockAchievement", "shareMessage"};
    // Checked before the service, so an unknown name is reported as such even when no service is
    // wired.
    if (std::find(std::begin(COMMANDS), std::end(COMMANDS), functionName) == std::end(COMMANDS)) {
        QPLX_THROW(::com::tessarine::core::IllegalArgumentException, "unknown functionName");
    }
    const ScriptAnswer answer(arguments);
    // Optional arguments are read among those given before the callback, required ones among all.
    const Arguments given = givenArguments(arguments, answer);
    // Fetched before any argument is read, so a missing service is reported ahead of a bad
    // argument.
    const SPGooglePlayGamesService& target = checkedService();
    if (functionName == "authorize") {
        const SPDictionary params = getCheckedValue<Dictionary>(arguments, "params", 0);
        // The script gets the session first and the error second, the same order as in the
        // onSessionChanged event. toDictionary gives a full dictionary even for the empty session,
        // so only the error tells a failed sign-in.
        target->authorize(params, [answer](const GooglePlaySession& session, const SPError& error) {
            answer({session.toDictionary(), error});
        });
    } else if (functionName == "disconnect") {
        target->disconnect(errorAnswer(answer));
    } else if (functionName == "request") {
        const SPDictionary requestArgs = getCheckedValue<Dictionary>(arguments, "requestArgs", 0);
        const std::string path = requestArgs->getCheckedValue<String>("path", true)->getText();
        const std::string method = text(requestArgs, "method", "GET");
        const SPDictionary params = requestArgs->getCheckedValue<Dictionary>("params", false);
        const SPDictionary headers = requestArgs->getCheckedValue<Dictionary>("headers", false);
        // bodyOf gives null for a missing or empty body, and request accepts null for both body
        // and headers.
        target->request(path, params, method, bodyOf(requestArgs->get("body")), headers,
                        [answer](const SPDictionary& result, const SPError& error) {
                            answer({result, error});
                        });
    } else if (functionName == "init") {
        // With only a callback passed, given is empty, so the client id is the empty text and the
        // service falls back to its configured one.
        target->init(getCheckedDefaultValue<String>(given, 0, String(""))->getText());
    } else if (functionName == "showAchievements") {
        target->showAchievements(errorAnswer(answer));
    } else if (functionName == "showLeaderboard") {
        const std::string leaderboardId = getCheckedDefaultValue(given, 0, "");
        // Read from given: for (id, callback) position 1 does not exist there, so scope is null
        // and 0 is passed, which means all time. For (id, 2, callback) it is 2, the daily scope.
        const ::com::tessarine::core::SPNumber scope = getCheckedDefaultValueNumber(given, 1, nullptr);
        target->showLeaderboard(leaderboardId, scope ? static_cast<int32>(scope->uint32Value()) : 0,
                                errorAnswer(answer));
    } else if (functionName == "unlockAchievement") {
        // Both arguments are read before the service is called, so one that fails its check throws
        // with nothing unlocked.
        const std::string achievementId = getCheckedValueString(arguments, "achievementID", 0);
        const bool showNotification =
            getCheckedValue<::com::tessarine::core::Number>(arguments, "showNotification", 1)->boolValue();
        target->unlockAchievement(achievementId, showNotification, errorAnswer(answer));
    } else {
        // Only "shareMessage" can get here, because the name check above let no other name
        // through. Keys that are absent become empty texts, which the message treats as fields not
        // given.
        const SPDictionary params = getCheckedValue<Dictionary>(arguments, "params", 0);
        GooglePlayShareMessage message;
        message.prefilledText = text(params, "prefilledText", "");
        message.url = text(params, "url", "");
        message.mediaUrl = text(params, "mediaUrl", "");
        message.mediaTitle = text(params, "mediaTitle", "");
        message.mediaDescription = text(params, "mediaDescription", "");
        target->shareMessage(message, errorAnswer(answer));
    }
}

// The service argument is ignored, since scripts are told only the session and the error.
void GooglePlayGamesServiceJSExtension::onSessionChanged(const SPGooglePlayGamesService&,
                                                         const GooglePlaySession& session, const SPError& error) {
    notifyEventListeners("onSessionChanged", Arguments{session.toDictionary(), error});
}

} // namespace googleplaygames
} // namespace vantro
