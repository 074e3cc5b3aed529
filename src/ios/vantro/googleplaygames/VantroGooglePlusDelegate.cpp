#include "ios/vantro/googleplaygames/VantroGooglePlusDelegate.h"

#include <memory>

namespace vantro {
namespace googleplaygames {

namespace {

using ::com::tessarine::core::SPError;

SPError cancelled() {
    return std::make_shared<::com::tessarine::core::Error>(0, VantroGooglePlusDelegate::CANCELLED,
                                                           ::com::tessarine::core::SPObject());
}

} // namespace

const char* const VantroGooglePlusDelegate::CANCELLED = "Cancelled by a newer request";

VantroGooglePlusDelegate::VantroGooglePlusDelegate(const SessionNotifier& notifySessionChanged)
    : notifySessionChanged(notifySessionChanged) {
}

GooglePlaySession VantroGooglePlusDelegate::sessionOf(const platform::PlayGamesClient::SPAuthorization& authorization) {
    if (!authorization) {
        return GooglePlaySession();
    }
    return GooglePlaySession(authorization->accessToken, authorization->scope, authorization->expirationDate,
                             authorization->userId);
}

SPError VantroGooglePlusDelegate::errorOf(const platform::PlayGamesClient::Outcome& outcome) {
    if (!outcome.failed()) {
        return SPError();
    }
    return std::make_shared<::com::tessarine::core::Error>(outcome.code, outcome.message,
                                                           ::com::tessarine::core::SPObject());
}

// The newer callback is in the slot before the older one hears that it was cancelled: a caller that asks again from
// there replaces the newer one in turn, and nobody's callback is dropped unanswered.
void VantroGooglePlusDelegate::replace(Callback& slot, const Callback& callback) {
    const Callback pending = slot;
    slot = callback;
    if (pending) {
        pending(cancelled());
    }
}

// Empties the slot before calling, so that the callback may set a new one.
void VantroGooglePlusDelegate::answer(Callback& slot, const SPError& error) {
    const Callback pending = slot;
    slot = Callback();
    if (pending) {
        pending(error);
    }
}

void VantroGooglePlusDelegate::setLoginCallback(const SessionCallback& callback) {
    const SessionCallback pending = loginCallback;
    loginCallback = callback;
    if (pending) {
        pending(GooglePlaySession(), cancelled());
    }
}

void VantroGooglePlusDelegate::setLogoutCallback(const Callback& callback) {
    replace(logoutCallback, callback);
}

void VantroGooglePlusDelegate::setShareCallback(const Callback& callback) {
    replace(shareCallback, callback);
}

void VantroGooglePlusDelegate::setLeaderboardCallback(const Callback& callback) {
    replace(leaderboardCallback, callback);
}

void VantroGooglePlusDelegate::setAchievementsCallback(const Callback& callback) {
    replace(achievementsCallback, callback);
}

// The callback of this sign-in is taken out before the listeners hear of it: a listener that signs in again sets the
// callback of its own sign-in, which this outcome must neither answer nor cancel.
void VantroGooglePlusDelegate::signInFinished(const platform::PlayGamesClient::SPAuthorization& authorization,
                                              const platform::PlayGamesClient::Outcome& outcome) {
    currentAuth = authorization;
    const GooglePlaySession session = sessionOf(authorization);
    const SPError error = errorOf(outcome);
    const SessionCallback pending = loginCallback;
    loginCallback = SessionCallback();
    notifySessionChanged(session, error);
    if (pending) {
        pending(session, error);
    }
}

// Likewise for the callback of this disconnect.
void VantroGooglePlusDelegate::disconnectFinished(const platform::PlayGamesClient::Outcome& outcome) {
    currentAuth.reset();
    const SPError error = errorOf(outcome);
    const Callback pending = logoutCallback;
    logoutCallback = Callback();
    notifySessionChanged(GooglePlaySession(), error);
    if (pending) {
        pending(error);
    }
}

void VantroGooglePlusDelegate::shareFinished(const platform::PlayGamesClient::Outcome& outcome) {
    answer(shareCallback, errorOf(outcome));
}

void VantroGooglePlusDelegate::leaderboardFinished(const platform::PlayGamesClient::Outcome& outcome) {
    answer(leaderboardCallback, errorOf(outcome));
}

void VantroGooglePlusDelegate::achievementsFinished(const platform::PlayGamesClient::Outcome& outcome) {
    answer(achievementsCallback, errorOf(outcome));
}

} // namespace googleplaygames
} // namespace vantro
