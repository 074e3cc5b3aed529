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

void VantroGooglePlusDelegate::replace(Callback& slot, const Callback& callback) {
    answer(slot, cancelled());
    slot = callback;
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

void VantroGooglePlusDelegate::signInFinished(const platform::PlayGamesClient::SPAuthorization& authorization,
                                              const platform::PlayGamesClient::Outcome& outcome) {
    currentAuth = authorization;
    const GooglePlaySession session = sessionOf(authorization);
    const SPError error = errorOf(outcome);
    notifySessionChanged(session, error);
    const SessionCallback pending = loginCallback;
    loginCallback = SessionCallback();
    if (pending) {
        pending(session, error);
    }
}

void VantroGooglePlusDelegate::disconnectFinished(const platform::PlayGamesClient::Outcome& outcome) {
    currentAuth.reset();
    const SPError error = errorOf(outcome);
    notifySessionChanged(GooglePlaySession(), error);
    answer(logoutCallback, error);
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
