// The Play Games service of this machine, natively: the delegate's one-shot
// callbacks, the refusals that need no main loop, the open-URL decision and
// the request's address.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "ios/vantro/googleplaygames/GooglePlayGamesRequest.h"
#include "ios/vantro/googleplaygames/IOSGooglePlayGamesService.h"
#include "ios/vantro/googleplaygames/VantroGooglePlusDelegate.h"
#include "support/ExceptionAssertions.h"

namespace {

using namespace ::com::tessarine::core;
using namespace ::vantro::googleplaygames;

// Puts an error into one string, code first, so that a whole exchange can be compared as a list:
// code 1 with "No account signed in" becomes "1 No account signed in", and a null error, which
// means success, becomes "null".
std::string describe(const SPError& error) {
    return error ? std::to_string(error->getCode()) + " " + error->getMessage() : "null";
}

TEST(VantroGooglePlusDelegateTest, ANewerCallbackAnswersThePendingOneAndEachIsCalledOnce) {
    std::vector<std::string> heard;
    // The listener given at construction hears the outcome of sign-ins and disconnections. It is
    // told neither of cancellations nor of leaderboard outcomes, so the lists below hold no
    // "notified" entry for those.
    VantroGooglePlusDelegate delegate([&](const GooglePlaySession& session, const SPError& error) {
        heard.push_back("notified '" + session.playerId + "' " + describe(error));
    });
    // The returned callback keeps its own copy of the name, because the delegate calls it after
    // the argument is gone, while the log is shared by reference.
    const auto login = [&](const std::string& name) {
        return [&heard, name](const GooglePlaySession& session, const SPError& error) {
            heard.push_back(name + " '" + session.playerId + "' " + describe(error));
        };
    };
    delegate.setLoginCallback(login("first"));
    // Replacing a pending callback answers the old one at once, inside this call, with an empty
    // session and the code 0 cancellation.
    delegate.setLoginCallback(login("second"));
    const auto authorization = std::make_shared<platform::PlayGamesClient::Authorization>(
        platform::PlayGamesClient::Authorization{"tok", "scope", 7, "player"});
    // Success reaches the listener first and then the pending callback, both with the player's
    // session and a null error.
    delegate.signInFinished(authorization, platform::PlayGamesClient::Outcome{0, ""});
    // Nobody is waiting any more, so the listener alone hears this failure. The session it gets is
    // empty, although the sign-in before had a player.
    delegate.signInFinished(nullptr, platform::PlayGamesClient::Outcome{1, "No account signed in"});
    EXPECT_EQ((std::vector<std::string>{"first '' 0 Cancelled by a newer request", "notified 'player' null",
                                        "second 'player' null", "notified '' 1 No account signed in"}),
              heard);
    EXPECT_EQ(nullptr, delegate.getCurrentAuth()) << "a failed sign-in drops the authorisation";

    heard.clear();
    const auto view = [&](const std::string& name) {
        return [&heard, name](const SPError& error) { heard.push_back(name + " " + describe(error)); };
    };
    delegate.setLeaderboardCallback(view("board 1"));
    delegate.setLeaderboardCallback(view("board 2"));
    // A code of 0 does not by itself mean success: with a message it still arrives as an error,
    // here "0 showLeaderboard is not available".
    delegate.leaderboardFinished(platform::PlayGamesClient::Outcome{0, "showLeaderboard is not available"});
    // The callback was used up by the outcome before, so this one adds nothing to the log.
    delegate.leaderboardFinished(platform::PlayGamesClient::Outcome{0, ""});
    delegate.setLogoutCallback(view("logout"));
    // A disconnection is told to the listener with an empty session and to the logout callback, in
    // that order.
    delegate.disconnectFinished(platform::PlayGamesClient::Outcome{0, ""});
    EXPECT_EQ(
        (std::vector<std::string>{"board 1 0 Cancelled by a newer request",
                                  "board 2 0 showLeaderboard is not available", "notified '' null", "logout null"}),
        heard);
}

// Scripts hear sessions and answers synchronously, and may ask again from there: what they ask then is a newer
// request, answered by its own outcome, and no callback is lost or answered twice.
TEST(VantroGooglePlusDelegateTest, ACallbackSetWhileAnotherIsAnsweredWaitsForItsOwnOutcome) {
    std::vector<std::string> heard;
    // Work to be done inside the next notification, standing for a script that asks again from its
    // listener.
    std::function<void()> onNotified;
    VantroGooglePlusDelegate delegate([&](const GooglePlaySession& session, const SPError& error) {
        heard.push_back("notified '" + session.playerId + "' " + describe(error));
        if (onNotified) {
            // The hook is copied and cleared before it runs. Clearing it while it ran would
            // destroy the function being executed, and leaving it set would repeat the request at
            // the next notification.
            const std::function<void()> once = onNotified;
            onNotified = nullptr;
            once();
        }
    });
    const auto login = [&](const std::string& name) {
        return [&heard, name](const GooglePlaySession& session, const SPError& error) {
            heard.push_back(name + " '" + session.playerId + "' " + describe(error));
        };
    };
    const auto done = [&](const std::string& name) {
        return [&heard, name](const SPError& error) { heard.push_back(name + " " + describe(error)); };
    };
    const auto authorization = std::make_shared<platform::PlayGamesClient::Authorization>(
        platform::PlayGamesClient::Authorization{"tok", "scope", 7, "player"});

    // A listener that signs in again, and one that disconnects again, while told of the outcome.
    delegate.setLoginCallback(login("first login"));
    // The new login is set while the listener is being told, before the first login has been
    // answered. The first must still get the real outcome and not a cancellation, so the delegate
    // may no longer count it as pending at that point.
    onNotified = [&] { delegate.setLoginCallback(login("second login")); };
    delegate.signInFinished(authorization, platform::PlayGamesClient::Outcome{0, ""});
    // This second outcome belongs to the login made from inside the listener. Had the first
    // outcome answered it too, it would have logged 'player' and be missing here.
    delegate.signInFinished(nullptr, platform::PlayGamesClient::Outcome{1, "No account signed in"});
    delegate.setLogoutCallback(done("first logout"));
    // The same nesting for disconnections: the first logout hears the null error, the second waits
    // and hears "2 gone".
    onNotified = [&] { delegate.setLogoutCallback(done("second logout")); };
    delegate.disconnectFinished(platform::PlayGamesClient::Outcome{0, ""});
    delegate.disconnectFinished(platform::PlayGamesClient::Outcome{2, "gone"});
    EXPECT_EQ((std::vector<std::string>{"notified 'player' null", "first login 'player' null",
                                        "notified '' 1 No account signed in", "second login '' 1 No account signed in",
                                        "notified '' null", "first logout null", "notified '' 2 gone",
                                        "second logout 2 gone"}),
              heard);

    // A callback that, told it was cancelled, asks once more.
    heard.clear();
    // On being cancelled this callback sets board 3, while the call that sets board 2 is still
    // under way.
    delegate.setLeaderboardCallback([&](const SPError& error) {
        heard.push_back("board 1 " + describe(error));
        delegate.setLeaderboardCallback(done("board 3"));
    });
    // Board 2 has already taken the pending place when board 1 is told, so the nested request
    // cancels board 2 in turn. Board 3 is what remains pending, and the first outcome below goes
    // to it.
    delegate.setLeaderboardCallback(done("board 2"));
    delegate.leaderboardFinished(platform::PlayGamesClient::Outcome{0, "not here"});
    // Board 3 has had its answer, so a further outcome must not call it again.
    delegate.leaderboardFinished(platform::PlayGamesClient::Outcome{0, "not here"});
    EXPECT_EQ((std::vector<std::string>{"board 1 0 Cancelled by a newer request",
                                        "board 2 0 Cancelled by a newer request", "board 3 0 not here"}),
              heard);
}

TEST(IOSGooglePlayGamesServiceTest, RefusalsComeAtOnceWithoutReachingTheClient) {
    const auto service = std::make_shared<IOSGooglePlayGamesService>();
    try {
        // An empty client id is refused with an exception when nothing else supplies one.
        service->init("");
        ADD_FAILURE() << "init without any client id was taken";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                             "Please, provide a valid clientID", "init"));
    }
    // After the refused init the service can still be asked: it is logged out and its session has
    // an empty token.
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_EQ("", service->getSession().accessToken);

    // This start value tells a callback that was never called apart from one called with a null
    // error, which would read "null".
    std::string outcome = "not called";
    // The refusal has to arrive before this call returns, since the outcome is read straight
    // afterwards. A result passed along with the error would show up as "a result " in front.
    service->request("/x", SPDictionary(), "GET", SPData(), SPDictionary(),
                     [&](const SPDictionary& result, const SPError& error) {
                         outcome = (result ? "a result " : "") + describe(error);
                     });
    EXPECT_EQ("0 User is not logged In", outcome);
}

TEST(IOSGooglePlayGamesServiceTest, OnlyAnOpenURLQuestionIsConsideredAndNoURLIsHandledHere) {
    const auto service = std::make_shared<IOSGooglePlayGamesService>();
    const auto withURL = Dictionary::New();
    withURL->put("urlString", String::New("app://signed-in"));
    // Type 4 is asked with a URL, without the urlString key, and with a String where a Dictionary
    // is expected; the last case has the URL but another type.
    const struct {
        uint32 type;
        SPObject data;
    } questions[] = {{4, withURL}, {4, Dictionary::New()}, {4, String::New("app://x")}, {0, withURL}};
    for (const auto& question : questions) {
        const auto answer = service->makeADecision(
            std::make_shared<framework::ApplicationDecisionMakerData>(question.type, question.data));
        // All four questions get the same answer, type 0 with a false Boolean. Data of the wrong
        // kind is therefore answered like the rest and raises nothing.
        EXPECT_EQ(0u, answer->getType());
        EXPECT_FALSE(std::dynamic_pointer_cast<Boolean>(answer->getData())->boolValue());
    }
}

TEST(GooglePlayGamesRequestTest, APathOfTheAPIGetsTheHostAndAnyOtherIsTheWholeURL) {
    const auto params = Dictionary::New();
    params->put("b", String::New("2"));
    params->put("a", String::New("x"));
    // The slash ending the host and the one starting the path become a single slash, and the
    // parameters come out in key order although b was put in first.
    EXPECT_EQ("http://h:1/x?a=x&b=2", GooglePlayGamesRequest::url("http://h:1/", "/x", params));
    // A path that does not start with a slash is taken as it is, without the host, and an empty
    // dictionary adds no question mark.
    EXPECT_EQ("http://other/y", GooglePlayGamesRequest::url("http://h:1", "http://other/y", Dictionary::New()));
    // The leading slash decides, not whether the text looks like a URL. A null dictionary counts
    // as having no parameters.
    EXPECT_EQ("games", GooglePlayGamesRequest::url("http://h:1", "games", SPDictionary()));
}

TEST(GooglePlayGamesRequestTest, WithoutTheEndpointNothingIsSentAndTheCallerHearsAtOnce) {
    // Removes a value the surrounding environment may have set, so that the refusal does not
    // depend on the machine.
    unsetenv(GooglePlayGamesRequest::ENDPOINT_VARIABLE);
    std::string outcome = "not called";
    GooglePlayGamesRequest::send("/x", SPDictionary(), "GET", SPData(), SPDictionary(), "tok",
                                 [&](const SPDictionary&, const SPError& error) { outcome = describe(error); });
    EXPECT_EQ("0 PEVRIXJS_PLAYGAMES_URL is not set: no request is sent", outcome);
}

TEST(GooglePlayGamesRequestTest, ARequestThatCannotStartIsAnsweredAtOnce) {
    // With the variable set, sending gets past the endpoint check and fails at the later step of
    // making the request.
    setenv(GooglePlayGamesRequest::ENDPOINT_VARIABLE, "http://127.0.0.1:9", 1);
    std::string outcome = "not called";
    // No application here: no request can be made.
    GooglePlayGamesRequest::send("/x", SPDictionary(), "GET", SPData(), SPDictionary(), "tok",
                                 [&](const SPDictionary&, const SPError& error) { outcome = describe(error); });
    // The environment belongs to the whole process, so the variable is removed before the check
    // and later tests don't inherit it.
    unsetenv(GooglePlayGamesRequest::ENDPOINT_VARIABLE);
    // The text has to begin with code 0; the message after it is left open and is printed if the
    // check fails.
    EXPECT_EQ(0u, outcome.find("0 ")) << outcome;
}

} // namespace
