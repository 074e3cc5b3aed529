/*
 * Connects a Play Games client, a delegate that holds the session, and signed web requests.
 * authorize, disconnect, the two views and share each store the caller's callback in the delegate
 * first and then ask the client, whose completion returns to the delegate to answer it. Web
 * requests only read the delegate's current authorisation and carry their own callback, so several
 * may be under way at once. The client gets post as its way to run tasks, which ties them to the
 * main loop's scheduler and to the life of this service.
 */
#include "ios/vantro/googleplaygames/IOSGooglePlayGamesService.h"

#include <vector>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "ios/vantro/googleplaygames/GooglePlayGamesRequest.h"
#include "vantro/googleplaygames/GooglePlayGamesURL.h"

QPLX_REGISTER_CLASS(vantro::googleplaygames::IOSGooglePlayGamesService)

namespace vantro {
namespace googleplaygames {

namespace {

using ::com::tessarine::core::SPDictionary;
using ::com::tessarine::core::SPError;

const char* const VERSION = "0.0.1";
// The Play Games scope first, then the sign-in's own.
const std::vector<std::string> SCOPES = {"https://www.googleapis.com/auth/games",
                                         "https://www.googleapis.com/auth/plus.login"};

SPError notLoggedIn() {
    return std::make_shared<::com::tessarine::core::Error>(0, AbstractGooglePlayGamesService::NOT_LOGGED_IN,
                                                           ::com::tessarine::core::SPObject());
}

} // namespace

// Both lambdas hold a bare this, so they are valid only as long as the service. Members are built
// in the header's order, so alive exists before the client that can call post.
IOSGooglePlayGamesService::IOSGooglePlayGamesService()
    : alive(std::make_shared<bool>(true)), client([this](const std::function<void()>& task) { post(task); }),
      delegate(
          [this](const GooglePlaySession& session, const SPError& error) { notifySessionChanged(session, error); }) {
}

// No queued task is cancelled here. alive is the only strong reference to the flag, so its release
// turns the tasks still in the scheduler into no-ops.
IOSGooglePlayGamesService::~IOSGooglePlayGamesService() = default;

uint32 IOSGooglePlayGamesService::getVersionMajor() {
    return 0;
}

uint32 IOSGooglePlayGamesService::getVersionMinor() {
    return 0;
}

uint32 IOSGooglePlayGamesService::getVersionRevision() {
    return 0;
}

std::string IOSGooglePlayGamesService::getVersion() {
    return VERSION;
}

// Only stores the id. The client is configured and the sign-in started by the other init, which
// accepts an empty argument when an id was stored here.
void IOSGooglePlayGamesService::init(const ::com::tessarine::core::framework::SPServiceContext& context) {
    clientId =
        context->getCheckedDefaultValue<::com::tessarine::core::String>("client_id", ::com::tessarine::core::String(""))
            ->getText();
}

// Signs nobody out and answers no pending callback: the session stays in the delegate.
void IOSGooglePlayGamesService::end() {
}

void IOSGooglePlayGamesService::dependenciesSolved(const ::com::tessarine::core::framework::SPServiceContext&) {
}

void IOSGooglePlayGamesService::post(const std::function<void()>& task) {
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    // Without an application or a scheduler the task is lost, not run in place, so a callback
    // waiting for it hears nothing from it.
    if (!scheduler) {
        QPLX_LOG_ERROR("No scheduler: a Google Play Games answer is dropped.");
        return;
    }
    // The task captures a weak reference, because a strong copy would keep the flag alive after
    // the service and defeat the check below.
    const std::weak_ptr<bool> living = alive;
    scheduler->callFunctionAfterDelay(
        [living, task]() {
            if (living.lock()) {
                task();
            }
        },
        0);
}

void IOSGooglePlayGamesService::init(const std::string& id) {
    // With "a" stored, init("") signs in with "a", while init("b") signs in with "b" and keeps it
    // for later calls.
    if (!id.empty()) {
        clientId = id;
    }
    // Checked before configure, so the exception leaves the client as it was.
    if (clientId.empty()) {
        QPLX_THROW(::com::tessarine::core::IllegalArgumentException, "Please, provide a valid clientID");
    }
    client.configure(clientId, SCOPES);
    // No login callback is set for this sign-in: its result reaches the session listeners through
    // the delegate.
    client.signIn(
        [this](const platform::PlayGamesClient::SPAuthorization& authorization,
               const platform::PlayGamesClient::Outcome& outcome) { delegate.signInFinished(authorization, outcome); });
}

bool IOSGooglePlayGamesService::isLoggedIn() {
    // signInFinished stores whatever authorisation it is given, so a sign-in that ends with none
    // also ends an earlier session.
    return delegate.getCurrentAuth() != nullptr;
}

GooglePlaySession IOSGooglePlayGamesService::getSession() {
    return VantroGooglePlusDelegate::sessionOf(delegate.getCurrentAuth());
}

void IOSGooglePlayGamesService::authorize(const SPDictionary& params, const SessionCallback& callback) {
    // The entries are checked before anything changes: a bad one leaves the pending sign-in as it was.
    const auto scope = params ? params->getCheckedValue<::com::tessarine::core::Array>("scope", false) : nullptr;
    // Null params give three null entries, which leaves a plain sign-in with the client's present
    // configuration.
    const auto id = params ? params->getCheckedValue<::com::tessarine::core::String>("client_id", false) : nullptr;
    const auto immediate =
        params ? params->getCheckedValue<::com::tessarine::core::Number>("inmediate", false) : nullptr;
    // An older login callback still pending runs inside this call, with the cancelled error,
    // before the client is configured or asked below.
    delegate.setLoginCallback(callback);
    if (scope) {
        // The sign-in keeps the two scopes of init; the texts given are read and left aside.
        for (uint32 i = 0; i < scope->size(); ++i) {
            const auto element = scope->get(i);
            QPLX_LOG_DEBUG("Requested scope: %s", element ? element->toString() : std::string());
        }
    }
    // Only a given id configures the client again; otherwise it keeps its last configuration.
    if (id) {
        clientId = id->getText();
        client.configure(clientId, SCOPES);
    }
    // Silent or interactive, this machine's client answers alike.
    (void)immediate;
    client.signIn(
        [this](const platform::PlayGamesClient::SPAuthorization& authorization,
               const platform::PlayGamesClient::Outcome& outcome) { delegate.signInFinished(authorization, outcome); });
}

void IOSGooglePlayGamesService::disconnect(const Callback& callback) {
    // Set before the client is asked, so the completion finds it. The authorisation stays until
    // disconnectFinished, and isLoggedIn remains true up to then.
    delegate.setLogoutCallback(callback);
    client.disconnect(
        [this](const platform::PlayGamesClient::Outcome& outcome) { delegate.disconnectFinished(outcome); });
}

void IOSGooglePlayGamesService::request(const std::string& path, const SPDictionary& params, const std::string& method,
                                        const ::com::tessarine::core::SPData& body, const SPDictionary& headers,
                                        const RequestCallback& callback) {
    // A copy, not the delegate's reference: send can call the callback before it returns, and a
    // session change made there must not take away the token in use.
    const platform::PlayGamesClient::SPAuthorization authorization = delegate.getCurrentAuth();
    if (!authorization) {
        if (callback) {
            callback(SPDictionary(), notLoggedIn());
        }
        return;
    }
    GooglePlayGamesRequest::send(path, params, method, body, headers, authorization->accessToken, callback);
}

void IOSGooglePlayGamesService::showLeaderboard(const std::string& leaderboardId, int32 timeScope,
                                                const Callback& callback) {
    // The view is simulated: the log tells which one would show.
    QPLX_LOG_INFO("Leaderboard '%s' asked for, time scope %d", leaderboardId, timeScope);
    // If A and then B are asked for before an answer, A's callback gets the cancelled error here
    // and B's takes the slot.
    delegate.setLeaderboardCallback(callback);
    client.refuse("showLeaderboard",
                  [this](const platform::PlayGamesClient::Outcome& outcome) { delegate.leaderboardFinished(outcome); });
}

void IOSGooglePlayGamesService::showAchievements(const Callback& callback) {
    delegate.setAchievementsCallback(callback);
    client.refuse("showAchievements", [this](const platform::PlayGamesClient::Outcome& outcome) {
        delegate.achievementsFinished(outcome);
    });
}

// The message is not read: only the client's outcome reaches the callback.
void IOSGooglePlayGamesService::shareMessage(const GooglePlayShareMessage&, const Callback& callback) {
    delegate.setShareCallback(callback);
    client.refuse("shareMessage",
                  [this](const platform::PlayGamesClient::Outcome& outcome) { delegate.shareFinished(outcome); });
}

void IOSGooglePlayGamesService::unlockAchievement(const std::string& achievementId, bool showNotification,
                                                  const Callback& callback) {
    // Held by the completion, not by the delegate: unlocks may overlap.
    checkedRequest(
        "/games/v1/achievements/" + GooglePlayGamesURL::encode(achievementId) + "/unlock", SPDictionary(), "POST",
        [achievementId, showNotification, callback](const SPDictionary& result, const SPError& error) {
            // A null answer, or a value that is not a Boolean, leaves newly null and counts as not
            // new, so nothing is logged.
            const auto newly =
                result ? std::dynamic_pointer_cast<::com::tessarine::core::Boolean>(result->get("newlyUnlocked"))
                       : nullptr;
            if (!error && showNotification && newly && newly->boolValue()) {
                // There is no notification here: the log tells which one would show.
                QPLX_LOG_INFO("Achievement '%s' unlocked", achievementId);
            }
            if (callback) {
                callback(error);
            }
        });
}

::com::tessarine::core::framework::SPApplicationDecisionMakerResponse IOSGooglePlayGamesService::makeADecision(
    const ::com::tessarine::core::framework::SPApplicationDecisionMakerData& data) {
    // Stays false unless each check below passes, so null data also gets a response rather than a
    // null pointer.
    bool handled = false;
    const auto question =
        data ? std::dynamic_pointer_cast<::com::tessarine::core::Dictionary>(data->getData()) : nullptr;
    if (data && data->getType() == OPEN_URL_DECISION && question) {
        const auto url = std::dynamic_pointer_cast<::com::tessarine::core::String>(question->get("urlString"));
        // The client sees the URL only when it is a String; otherwise && stops before handleURL.
        handled = url && client.handleURL(url->getText());
    }
    return std::make_shared<::com::tessarine::core::framework::ApplicationDecisionMakerResponse>(
        handled ? 1 : 0, ::com::tessarine::core::Boolean::New(handled));
}

platform::PlayGamesClient& IOSGooglePlayGamesService::getClient() {
    // The same client that sign-in uses, by reference: changes made through it affect later calls,
    // and it must not be kept beyond the service.
    return client;
}

} // namespace googleplaygames
} // namespace vantro
