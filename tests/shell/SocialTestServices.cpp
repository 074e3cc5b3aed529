// Social services for the social extensions' runs of the test host; no
// class of the system implements the social interfaces. Each logs every call
// it gets as a script line ("social fake: <call>"), so that the call stands
// in the game's transcript beside what the script saw, and answers on the
// next pass of the main loop from a small table:
// - a user ID, achievement ID or message text "fail" gets the failure
//   callback (Error 7 "<call> failed");
// - requestInitialization without parameters throws;
// - login logs in the user "u1" ("Ann"), logout logs out; while logged in the
//   permissions are "public_profile" and "publish_actions", else none;
// - the views succeed and then close.
// shelltest::FakeSocialService is a plain SocialService,
// shelltest::FakeSocialGamingService a SocialGamingService as well.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/social/SocialGamingService.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::service::social;

namespace {

// Compared with user IDs, achievement IDs and message texts, never with a leaderboard ID:
// requestUserScore for user "u1" on leaderboard "fail" still succeeds.
const std::string FAIL = "fail";

// Runs inside the request itself, before its answer is queued, so a call stands in the transcript
// even if it then throws or no listener is there to be told.
void logCall(const std::string& call) {
    QPLX_LOG_INFO_MODULE("JS", "social fake: %s", call);
}

// The text is built from the name handed in: failure("requestUserInfo") carries code 7 and
// "requestUserInfo failed". Publications hand in "publication" instead of a method name, so theirs
// reads "publication failed". The last argument is a null object.
SPError failure(const std::string& call) {
    return std::make_shared<Error>(7, call + " failed", SPObject());
}

} // namespace

// Each request logs itself, then queues a callback through tellSocial, and the state the getters
// report changes inside that callback. Virtual inheritance lets a derived class share one
// SocialService base with any other base that also inherits it virtually.
class FakeSocialService : public Object, public framework::Service, public virtual SocialService {
    QPLX_CLASS_OBJECT
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "social-test"; }
    void init(const framework::SPServiceContext&) override {}
    void end() override {}
    void dependenciesSolved(const framework::SPServiceContext&) override {}

    // Listeners are told in the order they were added. There is no check for duplicates, so one
    // added twice hears every answer twice.
    void addSocialServiceListener(const SPSocialServiceListener& listener) override {
        logCall("addSocialServiceListener");
        listeners.push_back(listener);
    }
    void removeSocialServiceListener(const SPSocialServiceListener&) override {}

    // A refusal is thrown straight to the caller after the log line and before anything is queued:
    // initialized keeps its value and no listener hears of it. Otherwise the same parameters
    // object is handed back with the success.
    void requestInitialization(const SPObject& parameters) override {
        logCall("requestInitialization " + (parameters ? parameters->toString() : std::string("null")));
        if (!parameters) {
            throw std::runtime_error("initialization refused");
        }
        // The flag is set while a listener is being told, so isInitialized does not change before
        // the request returns, and without listeners it does not change at all.
        tellSocial([this, parameters](const SPSocialServiceListener& listener) {
            initialized = true;
            listener->onRequestInitializationSucceed(self(), parameters);
        });
    }
    bool isInitialized() override { return initialized; }
    void requestLogin() override {
        logCall("requestLogin");
        // The user is stored before the callback, so a listener that asks isLoggedIn or
        // getPermissions from within it already sees the login. Each listener gets a UserInfo of
        // its own, and the one made last stays.
        tellSocial([this](const SPSocialServiceListener& listener) {
            user = std::make_shared<UserInfo>("u1", "Ann");
            listener->onRequestLoginSucceed(self(), user);
        });
    }
    void requestLogout() override {
        logCall("requestLogout");
        // The user is cleared first, so a listener already finds the service logged out during
        // onLogout.
        tellSocial([this](const SPSocialServiceListener& listener) {
            user.reset();
            listener->onLogout(self());
        });
    }
    bool isLoggedIn() override { return user != nullptr; }
    // Follows the user pointer, as isLoggedIn and hasPublishPermission do, so the three always
    // agree.
    std::vector<std::string> getPermissions() override {
        return user ? std::vector<std::string>{"public_profile", "publish_actions"} : std::vector<std::string>();
    }
    bool hasPublishPermission() override { return user != nullptr; }
    // Needs no login and does not look at the logged-in user: asking for "u1" gives the name "User
    // u1", not the "Ann" of the login. The ID is captured by value because the caller's string may
    // be gone when the answer runs.
    void requestUserInfo(const std::string& userID) override {
        logCall("requestUserInfo '" + userID + "'");
        tellSocial([this, userID](const SPSocialServiceListener& listener) {
            if (userID == FAIL) {
                listener->onRequestUserInfoFailed(self(), userID, failure("requestUserInfo"));
            } else {
                listener->onRequestUserInfoSucceed(self(), std::make_shared<UserInfo>(userID, "User " + userID));
            }
        });
    }
    // Size 64 for user "u1" gives "img/u1/64". The size is not checked, so zero or a negative
    // number simply ends up in the text.
    void requestUserImageURL(int32 imageSize, const std::string& userID) override {
        logCall("requestUserImageURL " + std::to_string(imageSize) + " '" + userID + "'");
        tellSocial([this, imageSize, userID](const SPSocialServiceListener& listener) {
            if (userID == FAIL) {
                listener->onRequestUserImageURLFailed(self(), userID, failure("requestUserImageURL"));
            } else {
                listener->onRequestUserImageURLSucceed(self(), userID,
                                                       "img/" + userID + "/" + std::to_string(imageSize));
            }
        });
    }
    // The same two friends come back whoever is asked about, in this order.
    void requestUserFriendsUserInfos(const std::string& userID) override {
        logCall("requestUserFriendsUserInfos '" + userID + "'");
        tellSocial([this, userID](const SPSocialServiceListener& listener) {
            if (userID == FAIL) {
                listener->onRequestUserFriendsUserInfosFailed(self(), userID, failure("requestUserFriendsUserInfos"));
            } else {
                listener->onRequestUserFriendsUserInfosSucceed(
                    self(), userID, {std::make_shared<UserInfo>("f1", "Bo"), std::make_shared<UserInfo>("f2", "Cy")});
            }
        });
    }
    // The message is read at once for the log and again when the answer runs, so it must not be
    // null, and a text changed in between decides the outcome.
    void requestMessagePublicationWithDialog(const SPMessage& message) override {
        logCall("requestMessagePublicationWithDialog " + message->toDictionary()->toString());
        tellSocial([this, message](const SPSocialServiceListener& listener) {
            if (message->getMessage() == FAIL) {
                listener->onRequestMessagePublicationFailed(self(), message, failure("publication"));
            } else {
                listener->onRequestMessagePublicationSucceed(self(), message);
            }
        });
    }
    // Passes through the dialog variant, so the transcript shows
    // requestMessagePublicationWithDialog for both calls.
    void requestMessagePublication(const SPMessage& message) override { requestMessagePublicationWithDialog(message); }
    // Returns a reference to the member itself: null while logged out, and a caller that keeps the
    // reference sees later logins and logouts through it.
    const SPUserInfo& getLoggedInUserInfo() override { return user; }

protected:
    SPSocialService self() { return getSPThis<SocialService>(); }

    // Runs task on the next pass, while this service lives.
    void nextPass(const std::function<void()>& task) {
        // The queued tasks use a plain this, so they must not start once the service is gone. A
        // weak pointer allows that check without prolonging the service's life; an answer still
        // waiting then is dropped silently. shared_from_this needs a service already owned by a
        // shared pointer, so this cannot be called from a constructor.
        const std::weak_ptr<Object> living = shared_from_this();
        framework::Application::getInstance()->getScheduler()->callFunctionAfterDelay(
            [living, task]() {
                if (living.lock()) {
                    task();
                }
            },
            0);
    }

private:
    // Calls tell once for each listener. The list is read when the pass runs, not when the request
    // is made, so a listener added in between is told too.
    void tellSocial(const std::function<void(const SPSocialServiceListener&)>& tell) {
        nextPass([this, tell]() {
            // A listener may add another one from its callback, and the push_back could invalidate
            // the iteration. With the copy, the newcomer hears only answers that run later.
            const auto copy = listeners;
            for (const auto& listener : copy) {
                tell(listener);
            }
        });
    }

    std::vector<SPSocialServiceListener> listeners;
    // Null means logged out; login, permissions and publish permission are all derived from it.
    SPUserInfo user;
    // Stays true once set; a logout does not clear it.
    bool initialized = false;
};

// Adds a second listener list beside the inherited one. Scores, achievements and views are told
// only to the gaming list, logins and publications only to the social list, so a test that wants
// both must register in both.
class FakeSocialGamingService : public FakeSocialService, public SocialGamingService {
    QPLX_CLASS_OBJECT
public:
    void addSocialGamingServiceListener(const SPSocialGamingServiceListener& listener) override {
        logCall("addSocialGamingServiceListener");
        gamingListeners.push_back(listener);
    }
    void removeSocialGamingServiceListener(const SPSocialGamingServiceListener&) override {}

    // Gives two entries, the asked user with 100 and then "f1" with 80.5, both with the
    // leaderboard ID handed in. Asking for "f1" therefore lists that user twice.
    void requestUserAndFriendsScores(const std::string& userID, const std::string& leaderboardID) override {
        logCall("requestUserAndFriendsScores '" + userID + "' '" + leaderboardID + "'");
        tellGaming([this, userID, leaderboardID](const SPSocialGamingServiceListener& listener) {
            if (userID == FAIL) {
                listener->onRequestUserAndFriendsScoresFailed(gaming(), userID, leaderboardID,
                                                              failure("requestUserAndFriendsScores"));
            } else {
                listener->onRequestUserAndFriendsScoresSucceed(
                    gaming(), {score(userID, 100, leaderboardID), score("f1", 80.5, leaderboardID)});
            }
        });
    }
    // The score is 100 for every user but "fail", whatever was submitted before, since
    // submitUserScore stores nothing.
    void requestUserScore(const std::string& userID, const std::string& leaderboardID) override {
        logCall("requestUserScore '" + userID + "' '" + leaderboardID + "'");
        tellGaming([this, userID, leaderboardID](const SPSocialGamingServiceListener& listener) {
            if (userID == FAIL) {
                listener->onRequestUserScoreFailed(gaming(), userID, leaderboardID, failure("requestUserScore"));
            } else {
                listener->onRequestUserScoreSucceed(gaming(), score(userID, 100, leaderboardID));
            }
        });
    }
    // The log shows the points with six decimals, 80.5 as 80.500000, while the callback gets the
    // number unchanged. Points come first in the call but after the IDs in the callbacks.
    void submitUserScore(float64 points, const std::string& userID, const std::string& leaderboardID) override {
        logCall("submitUserScore " + std::to_string(points) + " '" + userID + "' '" + leaderboardID + "'");
        tellGaming([this, points, userID, leaderboardID](const SPSocialGamingServiceListener& listener) {
            if (userID == FAIL) {
                listener->onSubmitUserScoreFailed(gaming(), userID, leaderboardID, points, failure("submitUserScore"));
            } else {
                listener->onSubmitUserScoreSucceed(gaming(), userID, leaderboardID, points);
            }
        });
    }
    // Has no failure path. With several listeners, each hears success and closing before the next
    // one hears anything.
    void showLeaderboardView(const std::string& leaderboardID) override {
        logCall("showLeaderboardView '" + leaderboardID + "'");
        tellGaming([this, leaderboardID](const SPSocialGamingServiceListener& listener) {
            listener->onLeaderboardViewSucceed(gaming(), leaderboardID);
            listener->onLeaderboardViewClosed(gaming(), leaderboardID);
        });
    }
    // Gives just "a1", one of the two that requestAllAchievements lists, and earlier submissions
    // do not add to it.
    void requestUserAchievements(const std::string& userID) override {
        logCall("requestUserAchievements '" + userID + "'");
        tellGaming([this, userID](const SPSocialGamingServiceListener& listener) {
            if (userID == FAIL) {
                listener->onRequestUserAchievementsFailed(gaming(), userID, failure("requestUserAchievements"));
            } else {
                listener->onRequestUserAchievementsSucceed(gaming(), userID, {achievement("a1")});
            }
        });
    }
    void requestAllAchievements() override {
        logCall("requestAllAchievements");
        tellGaming([this](const SPSocialGamingServiceListener& listener) {
            listener->onRequestAllAchievementsSucceed(gaming(), {achievement("a1"), achievement("a2")});
        });
    }
    // The ID is not looked up in the list of all achievements: "a9" succeeds with an entry made up
    // on the spot.
    void requestAchievementInfo(const std::string& achievementID) override {
        logCall("requestAchievementInfo '" + achievementID + "'");
        tellGaming([this, achievementID](const SPSocialGamingServiceListener& listener) {
            if (achievementID == FAIL) {
                listener->onRequestAchievementInfoFailed(gaming(), achievementID, failure("requestAchievementInfo"));
            } else {
                listener->onRequestAchievementInfoSucceed(gaming(), achievement(achievementID));
            }
        });
    }
    // Either ID can cause the failure, so "a1" for user "fail" fails just as "fail" for user "u1"
    // does.
    void submitUserAchievement(const std::string& achievementID, const std::string& userID) override {
        logCall("submitUserAchievement '" + achievementID + "' '" + userID + "'");
        tellGaming([this, achievementID, userID](const SPSocialGamingServiceListener& listener) {
            if (achievementID == FAIL || userID == FAIL) {
                listener->onSubmitUserAchievementFailed(gaming(), achievementID, userID,
                                                        failure("submitUserAchievement"));
            } else {
                listener->onSubmitUserAchievementSucceed(gaming(), achievementID, userID);
            }
        });
    }
    // A failed view is not reported as closed, and its callback carries the error without the user
    // ID.
    void showUserAchievementsView(const std::string& userID) override {
        logCall("showUserAchievementsView '" + userID + "'");
        tellGaming([this, userID](const SPSocialGamingServiceListener& listener) {
            if (userID == FAIL) {
                listener->onAchievementsViewFailed(gaming(), failure("showUserAchievementsView"));
            } else {
                listener->onAchievementsViewSucceed(gaming());
                listener->onAchievementsViewClosed(gaming());
            }
        });
    }
    // Only the answer is given, as there is no stored progress: requestUserAchievements still
    // gives "a1" afterwards.
    void resetUserAchievements(const std::string& userID) override {
        logCall("resetUserAchievements '" + userID + "'");
        tellGaming([this, userID](const SPSocialGamingServiceListener& listener) {
            if (userID == FAIL) {
                listener->onResetUserAchievementsFailed(gaming(), userID, failure("resetUserAchievements"));
            } else {
                listener->onResetUserAchievementsSucceed(gaming(), userID);
            }
        });
    }

private:
    SPSocialGamingService gaming() { return getSPThis<SocialGamingService>(); }

    // Texts are derived from the ID alone: "f1" becomes "User f1" with image "img/f1", although
    // the friends list calls the same user "Bo". Unlike in requestUserImageURL, the image has no
    // size at its end.
    static SPUserScoreInfo score(const std::string& userID, float64 points, const std::string& leaderboardID) {
        return std::make_shared<UserScoreInfo>(userID, points, "User " + userID, "img/" + userID, leaderboardID);
    }

    // For "a1" this makes "Title a1" and "img/a1"; the empty text and the 10 are the same for
    // every achievement.
    static SPAchievementInfo achievement(const std::string& achievementID) {
        return std::make_shared<AchievementInfo>(achievementID, "Title " + achievementID, "", "img/" + achievementID,
                                                 10);
    }

    // Works as tellSocial does, on the gaming list: read when the pass runs, and copied so that a
    // callback may add listeners.
    void tellGaming(const std::function<void(const SPSocialGamingServiceListener&)>& tell) {
        nextPass([this, tell]() {
            const auto copy = gamingListeners;
            for (const auto& listener : copy) {
                tell(listener);
            }
        });
    }

    std::vector<SPSocialGamingServiceListener> gamingListeners;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::FakeSocialService)
QPLX_REGISTER_CLASS(shelltest::FakeSocialGamingService)
