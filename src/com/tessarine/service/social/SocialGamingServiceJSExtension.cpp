/*
 * Routes the gaming commands of a script to a SocialGamingService and turns that service's
 * callbacks into script events. makeCall claims the names in its own table, passes other names to
 * the base class, checks the arguments and starts the request. It returns null whether the request
 * was made or refused, so a refusal shows in error alone. Outcomes come back through the listener
 * callbacks, which need the registration made in dependenciesSolved, and go out under the
 * callback's own name. State is limited to the inherited service pointer, which both paths cast to
 * the gaming type for themselves.
 */
#include "com/tessarine/service/social/SocialGamingServiceJSExtension.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"

QPLX_REGISTER_CLASS(com::tessarine::service::social::SocialGamingServiceJSExtension)

namespace com {
namespace tessarine {
namespace service {
namespace social {

namespace {

// These names must stay in step with the branches of makeCall. Its last branch is a plain else
// that serves resetUserAchievements, so a name added here without a branch of its own would reset
// achievements.
const std::string GAMING_COMMANDS[] = {
    "requestUserScore",         "requestUserAndFriendsScores", "submitUserScore",        "showLeaderboardView",
    "requestUserAchievements",  "requestAllAchievements",      "requestAchievementInfo", "submitUserAchievement",
    "showUserAchievementsView", "resetUserAchievements"};

// The texts that a failed check appends to the command's name.
const char* const E1 = " call needs at least a valid score as a second parameter.";
// Used when an argument is there but is not a number. The text starts with a space because it is
// glued to the command: "submitUserScore" gives "submitUserScore call needs a valid numeric score
// parameter."
const char* const E2 = " call needs a valid numeric score parameter.";
// Belongs to requestAchievementInfo, which takes nothing but the id.
const char* const E3 = " call needs a valid achievement id.";
// Belongs to submitUserAchievement, where the id may be followed by a second, optional argument.
const char* const E4 = " call needs at least a valid achievement id.";

// The leaderboard the three score requests name, and the one the leaderboard view shows.
const std::string SCORE_LEADERBOARD = "";
// Passed with the view request; the view callbacks report whatever ID the service hands them and
// do not compare it with this one.
const std::string VIEW_LEADERBOARD = "leaderboard";

// Wraps a plain string as an object, so that it can share an Arguments list with numbers and
// dictionaries.
core::SPObject text(const std::string& value) {
    return core::String::New(value);
}

// Tells whether a usable argument stands at index; a null entry counts as missing. The size test
// must come first: with one argument, index 1 stops there and the vector is not read past its end.
bool present(const js::AbstractJavaScriptExtension::Arguments& arguments, std::size_t index) {
    return index < arguments.size() && arguments[index];
}

} // namespace

SocialGamingServiceJSExtension::SocialGamingServiceJSExtension() = default;

SocialGamingServiceJSExtension::~SocialGamingServiceJSExtension() = default;

// Registers this object for the gaming callbacks when the wired service supports them. All three
// cases (no service, wrong type, gaming service) go on to the base call.
void SocialGamingServiceJSExtension::dependenciesSolved(const core::framework::SPServiceContext& context) {
    if (service) {
        // The cast gives null for a service of another type instead of throwing, which is what
        // selects the warning below.
        const SPSocialGamingService gaming = std::dynamic_pointer_cast<SocialGamingService>(service);
        if (gaming) {
            gaming->addSocialGamingServiceListener(getSPThis<SocialGamingServiceListener>());
        } else {
            QPLX_LOG_WARNING("The service of the '%s' extension is not a SocialGamingService: its gaming commands "
                             "will fail",
                             getExtensionName());
        }
    }
    // Registers the same object again, this time as a SocialServiceListener. It stands outside the
    // tests so that the plain social commands keep their events even when the service has no
    // gaming side.
    SocialServiceJSExtension::dependenciesSolved(context);
}

// Works in a fixed order: is the name a gaming command, is there a gaming service, are the
// arguments usable, then the request. Because the service is tested before the arguments, a bad
// argument with no service wired reports the missing service.
core::SPObject SocialGamingServiceJSExtension::makeCall(const std::string& command, const Arguments& arguments,
                                                        core::SPError& error) {
    // The comparison is exact and case-sensitive. A name found in neither table ends in the base
    // class, which returns null and leaves error alone.
    if (std::find(std::begin(GAMING_COMMANDS), std::end(GAMING_COMMANDS), command) == std::end(GAMING_COMMANDS)) {
        return SocialServiceJSExtension::makeCall(command, arguments, error);
    }
    // Cast anew on each gaming call, as dependenciesSolved keeps no gaming pointer; its warning
    // does not stop commands from arriving here.
    const SPSocialGamingService gaming = std::dynamic_pointer_cast<SocialGamingService>(service);
    if (!gaming) {
        // The inner parentheses are needed, since + binds tighter than ?: and the choice has to be
        // made on service alone.
        error = callError(command + (service ? ": service is not a SocialGamingService" : ": service not configured"));
        return core::SPObject();
    }
    if (command == "requestUserScore") {
        // The user ID is optional: textArgument turns a missing or null argument into an empty
        // string, which goes to the service as it is.
        gaming->requestUserScore(textArgument(arguments, 0), SCORE_LEADERBOARD);
    } else if (command == "requestUserAndFriendsScores") {
        gaming->requestUserAndFriendsScores(textArgument(arguments, 0), SCORE_LEADERBOARD);
    } else if (command == "submitUserScore") {
        // Tested apart from the type check below so that the two refusals differ: no argument
        // gives E1, an argument that is not a Number gives E2.
        if (!present(arguments, 0)) {
            error = callError(command + E1);
            return core::SPObject();
        }
        // Checks the type and converts nothing, so a score handed over as text is not parsed.
        const core::SPNumber score = std::dynamic_pointer_cast<core::Number>(arguments[0]);
        if (!score) {
            error = callError(command + E2);
            return core::SPObject();
        }
        // The script gives the score at index 0 and an optional user ID at index 1; the
        // leaderboard is added here.
        gaming->submitUserScore(score->float64Value(), textArgument(arguments, 1), SCORE_LEADERBOARD);
    } else if (command == "showLeaderboardView") {
        gaming->showLeaderboardView(VIEW_LEADERBOARD);
    } else if (command == "requestUserAchievements") {
        gaming->requestUserAchievements(textArgument(arguments, 0));
    } else if (command == "requestAllAchievements") {
        gaming->requestAllAchievements();
    } else if (command == "requestAchievementInfo") {
        // Presence is the whole check. An object of another type passes and is sent as its
        // toString text.
        if (!present(arguments, 0)) {
            error = callError(command + E3);
            return core::SPObject();
        }
        gaming->requestAchievementInfo(textArgument(arguments, 0));
    } else if (command == "submitUserAchievement") {
        if (!present(arguments, 0)) {
            error = callError(command + E4);
            return core::SPObject();
        }
        // Achievement first, user second, the same order as in the events that report the outcome.
        gaming->submitUserAchievement(textArgument(arguments, 0), textArgument(arguments, 1));
    } else if (command == "showUserAchievementsView") {
        gaming->showUserAchievementsView(textArgument(arguments, 0));
    } else {
        // Reached for resetUserAchievements, the one table name without a test of its own.
        gaming->resetUserAchievements(textArgument(arguments, 0));
    }
    // The request has been handed over and error is untouched; the result follows as an event.
    return core::SPObject();
}

// Sends the converted list as the single value of the event. As in the other callbacks here, the
// service parameter is unnamed and is not passed on to the script.
void SocialGamingServiceJSExtension::onRequestUserAndFriendsScoresSucceed(const SPSocialGamingService&,
                                                                          const std::vector<SPUserScoreInfo>& scores) {
    notifyEventListeners("onRequestUserAndFriendsScoresSucceed", dictionaries(scores));
}

void SocialGamingServiceJSExtension::onRequestUserAndFriendsScoresFailed(const SPSocialGamingService&,
                                                                         const std::string& userID,
                                                                         const std::string& leaderboardID,
                                                                         const core::SPError& error) {
    // The position of each value is what a script relies on: user, leaderboard, message. A null
    // error leaves the third place null rather than shortening the list.
    notifyEventListeners("onRequestUserAndFriendsScoresFailed",
                         Arguments{text(userID), text(leaderboardID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onRequestUserScoreSucceed(const SPSocialGamingService&,
                                                               const SPUserScoreInfo& score) {
    // A null score still raises the event, with null as its value. The explicit SPObject on both
    // sides gives the conditional one common type.
    notifyEventListeners("onRequestUserScoreSucceed", score ? core::SPObject(score->toDictionary()) : core::SPObject());
}

void SocialGamingServiceJSExtension::onRequestUserScoreFailed(const SPSocialGamingService&, const std::string& userID,
                                                              const std::string& leaderboardID,
                                                              const core::SPError& error) {
    notifyEventListeners("onRequestUserScoreFailed", Arguments{text(userID), text(leaderboardID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onSubmitUserScoreSucceed(const SPSocialGamingService&, const std::string& userID,
                                                              const std::string& leaderboardID, float64 score) {
    // The score is boxed and comes third, after both IDs; the failure event keeps these three
    // places and adds the message as a fourth.
    notifyEventListeners("onSubmitUserScoreSucceed",
                         Arguments{text(userID), text(leaderboardID), core::Float64::New(score)});
}

void SocialGamingServiceJSExtension::onSubmitUserScoreFailed(const SPSocialGamingService&, const std::string& userID,
                                                             const std::string& leaderboardID, float64 score,
                                                             const core::SPError& error) {
    notifyEventListeners("onSubmitUserScoreFailed",
                         Arguments{text(userID), text(leaderboardID), core::Float64::New(score), messageOf(error)});
}

void SocialGamingServiceJSExtension::onLeaderboardViewSucceed(const SPSocialGamingService&,
                                                              const std::string& leaderboardID) {
    notifyEventListeners("onLeaderboardViewSucceed", text(leaderboardID));
}

void SocialGamingServiceJSExtension::onLeaderboardViewFailed(const SPSocialGamingService&,
                                                             const std::string& leaderboardID,
                                                             const core::SPError& error) {
    // Two values here, while the succeed and closed events send the bare ID.
    notifyEventListeners("onLeaderboardViewFailed", Arguments{text(leaderboardID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onLeaderboardViewClosed(const SPSocialGamingService&,
                                                             const std::string& leaderboardID) {
    notifyEventListeners("onLeaderboardViewClosed", text(leaderboardID));
}

void SocialGamingServiceJSExtension::onRequestUserAchievementsSucceed(
    const SPSocialGamingService&, const std::string& userID, const std::vector<SPAchievementInfo>& achievements) {
    // The user ID goes with the list, so a script with several requests open can tell whose
    // achievements arrived.
    notifyEventListeners("onRequestUserAchievementsSucceed", Arguments{text(userID), dictionaries(achievements)});
}

void SocialGamingServiceJSExtension::onRequestUserAchievementsFailed(const SPSocialGamingService&,
                                                                     const std::string& userID,
                                                                     const core::SPError& error) {
    notifyEventListeners("onRequestUserAchievementsFailed", Arguments{text(userID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onRequestAllAchievementsSucceed(
    const SPSocialGamingService&, const std::vector<SPAchievementInfo>& achievements) {
    notifyEventListeners("onRequestAllAchievementsSucceed", dictionaries(achievements));
}

void SocialGamingServiceJSExtension::onRequestAllAchievementsFailed(const SPSocialGamingService&,
                                                                    const core::SPError& error) {
    // There is no ID to report, so the message travels alone and not in an Arguments list.
    notifyEventListeners("onRequestAllAchievementsFailed", messageOf(error));
}

void SocialGamingServiceJSExtension::onRequestAchievementInfoSucceed(const SPSocialGamingService&,
                                                                     const SPAchievementInfo& achievement) {
    // Guards against a null achievement in the same way as the single score: the event is raised
    // with null.
    notifyEventListeners("onRequestAchievementInfoSucceed",
                         achievement ? core::SPObject(achievement->toDictionary()) : core::SPObject());
}

void SocialGamingServiceJSExtension::onRequestAchievementInfoFailed(const SPSocialGamingService&,
                                                                    const std::string& achievementID,
                                                                    const core::SPError& error) {
    notifyEventListeners("onRequestAchievementInfoFailed", Arguments{text(achievementID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onSubmitUserAchievementSucceed(const SPSocialGamingService&,
                                                                    const std::string& achievementID,
                                                                    const std::string& userID) {
    // The achievement comes before the user here, unlike the score events, which begin with the
    // user. Both are texts, so a swap would go unnoticed by the compiler.
    notifyEventListeners("onSubmitUserAchievementSucceed", Arguments{text(achievementID), text(userID)});
}

void SocialGamingServiceJSExtension::onSubmitUserAchievementFailed(const SPSocialGamingService&,
                                                                   const std::string& achievementID,
                                                                   const std::string& userID,
                                                                   const core::SPError& error) {
    notifyEventListeners("onSubmitUserAchievementFailed",
                         Arguments{text(achievementID), text(userID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onResetUserAchievementsSucceed(const SPSocialGamingService&,
                                                                    const std::string& userID) {
    notifyEventListeners("onResetUserAchievementsSucceed", text(userID));
}

void SocialGamingServiceJSExtension::onResetUserAchievementsFailed(const SPSocialGamingService&,
                                                                   const std::string& userID,
                                                                   const core::SPError& error) {
    notifyEventListeners("onResetUserAchievementsFailed", Arguments{text(userID), messageOf(error)});
}

void SocialGamingServiceJSExtension::onAchievementsViewSucceed(const SPSocialGamingService&) {
    // The callback brings no data, so null fills the value that notifyEventListeners takes.
    notifyEventListeners("onAchievementsViewSucceed", core::SPObject());
}

void SocialGamingServiceJSExtension::onAchievementsViewFailed(const SPSocialGamingService&,
                                                              const core::SPError& error) {
    notifyEventListeners("onAchievementsViewFailed", messageOf(error));
}

void SocialGamingServiceJSExtension::onAchievementsViewClosed(const SPSocialGamingService&) {
    notifyEventListeners("onAchievementsViewClosed", core::SPObject());
}

} // namespace social
} // namespace service
} // namespace tessarine
} // namespace com
