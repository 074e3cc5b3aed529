/*
 * Keeps the listeners for session changes and raises a player's leaderboard score with two chained
 * requests. addScore first asks for the player's all-time score, adds the given amount and then
 * posts the sum. Both requests go through checkedRequest, which also turns an "error" entry inside
 * an answer into an error object, so the callbacks have a single error to look at. The helpers
 * read the loosely typed answers and treat an absent score as 0, while a score or sum beyond 64
 * bits stops the chain before anything is posted.
 */
#include "vantro/googleplaygames/AbstractGooglePlayGamesService.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt64.h"
#include "vantro/googleplaygames/GooglePlayGamesURL.h"

namespace vantro {
namespace googleplaygames {

namespace {

using ::com::tessarine::core::Error;
using ::com::tessarine::core::SPDictionary;
using ::com::tessarine::core::SPError;
using ::com::tessarine::core::SPObject;

const char* const TOO_LARGE = "The leaderboard score does not fit in 64 bits";

SPError newError(int32 code, const std::string& message) {
    return std::make_shared<Error>(code, message, SPObject());
}

// The text of the first item's "scoreValue", or empty when the answer has none.
std::string scoreText(const SPDictionary& result) {
    // A cast to the wrong type gives null and each step checks for it, so an answer of another
    // shape ends as empty text, which readScore takes as 0.
    const auto items =
        result ? std::dynamic_pointer_cast<::com::tessarine::core::Array>(result->get("items")) : nullptr;
    const auto first = items && items->size() > 0
                           ? std::dynamic_pointer_cast<::com::tessarine::core::Dictionary>(items->get(0))
                           : nullptr;
    const SPObject value = first ? first->get("scoreValue") : SPObject();
    return value ? value->toString() : std::string();
}

// A sign needs at least one digit after it: "-5" and "+5" pass, while "-" and empty text do not.
bool isIntegerText(const std::string& text) {
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > digits && std::all_of(text.begin() + digits, text.end(),
                                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Reads a score text into score: false when it does not fit in 64 bits.
bool readScore(const std::string& text, uint64& score) {
    // Set first, so that the early returns of true below mean a score of 0.
    score = 0;
    if (isIntegerText(text)) {
        // A negative score counts as 0. strtoull would accept the sign and wrap "-5" round to a
        // huge value.
        if (text[0] == '-') {
            return true;
        }
        // strtoull sets errno on overflow but does not reset it on success, so an ERANGE left by
        // an earlier call would refuse a good score. The returned value alone cannot tell, as the
        // largest one is also a valid score.
        errno = 0;
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
        if (errno == ERANGE) {
            return false;
        }
        score = value;
        return true;
    }
    // Other text is read as a floating-point number: "1.5e3" gives 1500, "12.7" is cut to 12, and
    // text without a leading number gives 0. The negated comparison also catches NaN.
    const double value = std::atof(text.c_str());
    if (!(value > 0)) {
        return true;
    }
    // This is 2 to the power 64, the first value that does not fit. Converting such a double to
    // uint64 would be undefined, so "1e20" is refused before the cast.
    if (value >= 18446744073709551616.0) {
        return false;
    }
    score = static_cast<uint64>(value);
    return true;
}

// The failure that an answer's "error" entry reports, or null when it has none.
SPError answeredError(const SPDictionary& result) {
    const SPObject entry = result ? result->get("error") : SPObject();
    if (!entry) {
        return SPError();
    }
    // An entry that is not a dictionary still counts as a failure, with code 0 and its own text as
    // the message. A dictionary with code 404 and message "Not found" gives an error with just
    // those two.
    const auto details = std::dynamic_pointer_cast<::com::tessarine::core::Dictionary>(entry);
    const auto code =
        details ? std::dynamic_pointer_cast<::com::tessarine::core::Number>(details->get("code")) : nullptr;
    const SPObject message = details ? details->get("message") : SPObject();
    return newError(code ? code->int32Value() : 0, message ? message->toString() : entry->toString());
}

} // namespace

const char* const AbstractGooglePlayGamesService::NOT_LOGGED_IN = "User is not logged In";

AbstractGooglePlayGamesService::AbstractGooglePlayGamesService() = default;

AbstractGooglePlayGamesService::~AbstractGooglePlayGamesService() = default;

void AbstractGooglePlayGamesService::addServiceListener(const SPGooglePlayGamesServiceListener& listener) {
    // A listener added twice is kept once, so it hears of each change once and a single removal is
    // enough.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void AbstractGooglePlayGamesService::removeServiceListener(const SPGooglePlayGamesServiceListener& listener) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void AbstractGooglePlayGamesService::notifySessionChanged(const GooglePlaySession& session, const SPError& error) {
    const SPGooglePlayGamesService self = getSPThis<GooglePlayGamesService>();
    // Iterates over a copy, because a listener may add or remove listeners from inside its
    // callback, which would invalidate iterators into the member. One removed during the round is
    // still called in that round.
    const std::vector<SPGooglePlayGamesServiceListener> copy = listeners;
    for (const SPGooglePlayGamesServiceListener& listener : copy) {
        listener->onSessionChanged(self, session, error);
    }
}

void AbstractGooglePlayGamesService::checkedRequest(const std::string& path, const SPDictionary& params,
                                                    const std::string& method, const RequestCallback& callback) {
    request(path, params, method, ::com::tessarine::core::SPData(), SPDictionary(),
            [callback](const SPDictionary& result, const SPError& error) {
                if (callback) {
                    // An error of the request itself takes precedence; the answer is searched only
                    // without one.
                    callback(result, error ? error : answeredError(result));
                }
            });
}

void AbstractGooglePlayGamesService::addScore(uint64 score, const std::string& leaderboardId,
                                              const Callback& callback) {
    // Without a login the callback runs before addScore returns, and no request is made.
    if (!isLoggedIn()) {
        if (callback) {
            callback(newError(0, NOT_LOGGED_IN));
        }
        return;
    }
    const std::string leaderboard = GooglePlayGamesURL::encode(leaderboardId);
    const std::string path = "/games/v1/players/" + GooglePlayGamesURL::encode(getSession().playerId) +
                             "/leaderboards/" + leaderboard + "/scores/ALL_TIME";
    // The callback holds this pointer so that the service still exists when the first answer
    // arrives and the second request has to be sent.
    const auto self = getSPThis<AbstractGooglePlayGamesService>();
    checkedRequest(path, SPDictionary(), "GET",
                   [self, score, leaderboard, callback](const SPDictionary& result, const SPError& error) {
                       SPError failure = error;
                       uint64 current = 0;
                       // Compares against the room left, because the sum itself would wrap. With a
                       // score of 10, a current value up to 18446744073709551605 passes and one
                       // more is refused.
                       if (!failure && (!readScore(scoreText(result), current) ||
                                        current > std::numeric_limits<uint64>::max() - score)) {
                           failure = newError(0, TOO_LARGE);
                       }
                       if (failure) {
                           if (callback) {
                               callback(failure);
                           }
                           return;
                       }
                       const SPDictionary params = ::com::tessarine::core::Dictionary::New();
                       // The new total is sent, not the increment: adding 25 to a current 100
                       // posts 125.
                       params->put("score", std::make_shared<::com::tessarine::core::UInt64>(score + current));
                       self->checkedRequest("/games/v1/leaderboards/" + leaderboard + "/scores", params, "POST",
                                            [callback](const SPDictionary&, const SPError& error) {
                                                // A null error here tells the caller that the post
                                                // succeeded.
                                                if (callback) {
                                                    callback(error);
                                                }
                                            });
                   });
}

} // namespace googleplaygames
} // namespace vantro
