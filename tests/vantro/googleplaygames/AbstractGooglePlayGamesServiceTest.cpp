// The Play Games core: the session's dictionary, the listener list, the
// escaping of ids, and addScore over a service whose requests answer from a
// table at once.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/util/JSONUtils.h"
#include "vantro/googleplaygames/AbstractGooglePlayGamesService.h"
#include "vantro/googleplaygames/GooglePlayGamesURL.h"

namespace {

using namespace ::com::tessarine::core;
using namespace ::vantro::googleplaygames;

// The two pointers are independent, so a test can queue a body, an error, or neither. With both
// null the callback gets a null result and a null error, which is the "no answer at all" row of
// the score table.
struct Answer {
    const char* json;  // the answer's body; null for none
    const char* error; // the transport's error; null for none
};

// A signed-in player "p1" whose requests are written down and answered from a queue.
class TableService : public AbstractGooglePlayGamesService {
public:
    bool isLoggedIn() override { return loggedIn; }
    GooglePlaySession getSession() override { return GooglePlaySession("t", "s", 0, playerId); }
    // Calls the callback before it returns, so addScore's GET, its POST and the caller's callback
    // all run inside the one addScore call and a test can check the outcome straight after it. The
    // body and the last dictionary are ignored; the log line is built from the method, the path
    // and the query.
    void request(const std::string& path, const SPDictionary& params, const std::string& method, const SPData&,
                 const SPDictionary&, const RequestCallback& callback) override {
        const std::string query = GooglePlayGamesURL::query(params);
        requests.push_back(method + " " + path + (query.empty() ? "" : "?" + query));
        // An empty queue stands for an answer with neither body nor error, so a test queues only
        // the answers it cares about. The answer is copied out and popped before the callback
        // runs, because the GET's callback sends the POST from inside this method and must find
        // the next answer at the front.
        const Answer answer = answers.empty() ? Answer{nullptr, nullptr} : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        // A body whose top level is no JSON object fails the cast and is passed on as a null
        // result.
        const SPDictionary result =
            answer.json ? std::dynamic_pointer_cast<Dictionary>(util::JSONUtils::JSONToSPObject(answer.json, nullptr))
                        : SPDictionary();
        // Transport errors carry code 5, so they read as "5 unreachable" in the score table, while
        // an error the API puts in its body keeps its own code, such as 403.
        callback(result, answer.error ? std::make_shared<Error>(5, answer.error, SPObject()) : SPError());
    }
    void init(const std::string&) override {}
    void authorize(const SPDictionary&, const SessionCallback&) override {}
    void disconnect(const Callback&) override {}
    void showLeaderboard(const std::string&, int32, const Callback&) override {}
    void showAchievements(const Callback&) override {}
    void shareMessage(const GooglePlayShareMessage&, const Callback&) override {}
    void unlockAchievement(const std::string&, bool, const Callback&) override {}

    // Raises a session change directly, because authorize does nothing in this class.
    void tell(const GooglePlaySession& session) { notifySessionChanged(session, SPError()); }

    bool loggedIn = true;
    std::string playerId = "p1";
    std::deque<Answer> answers;
    std::vector<std::string> requests;
};

class CountingListener : public GooglePlayGamesServiceListener {
public:
    // Keeps one entry per call, so the length of the list shows a listener that was told twice as
    // well as one that was not told.
    void onSessionChanged(const SPGooglePlayGamesService&, const GooglePlaySession& session, const SPError&) override {
        heard.push_back(session.playerId);
    }
    std::vector<std::string> heard;
};

// Holds the defaults of this service, player p1, and the leaderboard lb of the score table. A test
// that changes either id has to spell out its own paths.
const char* const GET = "GET /games/v1/players/p1/leaderboards/lb/scores/ALL_TIME";

// Takes the total as text, so a row states the exact digits the query must carry, even those above
// the signed 64-bit range.
std::string post(const std::string& total) {
    return "POST /games/v1/leaderboards/lb/scores?score=" + total;
}

TEST(GooglePlaySessionTest, TheDictionaryAlwaysHasItsFourEntries) {
    const SPDictionary empty = GooglePlaySession().toDictionary();
    EXPECT_EQ(4u, empty->size());
    // Comparing the JSON text checks more than the count: the date stays a number and the keys
    // come out in alphabetical order.
    EXPECT_EQ("{\"access_token\":\"\",\"expirationDate\":0,\"playerId\":\"\",\"state\":\"\"}",
              util::JSONUtils::SPObjectToJSON(empty));
    // The date is 2^64 - 1, the largest uint64. A double would round it up to 2^64, so reading it
    // back unchanged shows that it is kept as an integer.
    const SPDictionary full = GooglePlaySession("tok", "a b", 18446744073709551615ull, "p").toDictionary();
    EXPECT_EQ(18446744073709551615ull, std::dynamic_pointer_cast<Number>(full->get("expirationDate"))->uint64Value());
    EXPECT_EQ("a b", full->get("state")->toString());
}

TEST(GooglePlayGamesURLTest, IdsAreEscapedAndOrdinaryOnesStayAsTheyAre) {
    EXPECT_EQ("CgkI-_9.x~1", GooglePlayGamesURL::encode("CgkI-_9.x~1"));
    // The last two bytes are the UTF-8 form of a single letter and are escaped one byte at a time.
    // A space becomes %20, not a plus sign.
    EXPECT_EQ("a%2Fb%20c%26d%3De%3F%C3%A9", GooglePlayGamesURL::encode("a/b c&d=e?\xC3\xA9"));
    // The keys go in as b, a, "k y", n and must come out sorted, which keeps the request lines in
    // these tests predictable. Keys are escaped like values, and a null value leaves its key with
    // nothing after the equals sign.
    const SPDictionary params = Dictionary::New();
    params->put("b", String::New("2"));
    params->put("a", String::New("x"));
    params->put("k y", String::New("v&w"));
    params->put("n", SPObject());
    EXPECT_EQ("a=x&b=2&k%20y=v%26w&n=", GooglePlayGamesURL::query(params));
    EXPECT_EQ("", GooglePlayGamesURL::query(SPDictionary()));
}

TEST(AbstractGooglePlayGamesServiceTest, AListenerIsHeldOnceAndHearsOverACopyOfTheList) {
    const auto service = std::make_shared<TableService>();
    const auto once = std::make_shared<CountingListener>();
    service->addServiceListener(once);
    service->addServiceListener(once);
    service->tell(GooglePlaySession("t", "s", 0, "first"));
    EXPECT_EQ(std::vector<std::string>{"first"}, once->heard);
    service->removeServiceListener(once);
    // Removing a listener that is no longer held must do nothing.
    service->removeServiceListener(once);
    service->tell(GooglePlaySession("t", "s", 0, "second"));
    EXPECT_EQ(std::vector<std::string>{"first"}, once->heard) << "added twice, removed once: gone";
}

TEST(AbstractGooglePlayGamesServiceTest, AddScoreAddsThePointsToTheScoreItReads) {
    // Each row gives the answers to queue, the exact requests expected and the outcome. In the
    // first row the GET reads 1500, 25 points are added and the POST carries 1525. Rows that list
    // only the GET show that an error, or a total beyond 64 bits, stops addScore before anything
    // is posted.
    const struct {
        const char* what;
        // Unsigned 64-bit, so one row can add 2^64 - 1 points to a score of 1; the sum must be
        // refused, not wrap round to 0.
        uint64 points;
        // Used in order, the GET's answer first. A row with one answer leaves the POST to the
        // default, which counts as success.
        std::vector<Answer> answers;
        std::vector<std::string> requests;
        std::string error; // "" for success
    } cases[] = {
        {"1500 + 25", 25, {{"{\"items\": [{\"scoreValue\": \"1500\"}]}", nullptr}}, {GET, post("1525")}, ""},
        {"a score as a JSON number", 25, {{"{\"items\": [{\"scoreValue\": 1500}]}", nullptr}}, {GET, post("1525")}, ""},
        {"a fraction is dropped", 0, {{"{\"items\": [{\"scoreValue\": \"12.9\"}]}", nullptr}}, {GET, post("12")}, ""},
        {"integer text is read exactly",
         0,
         {{"{\"items\": [{\"scoreValue\": \"12345678901234567891\"}]}", nullptr}},
         {GET, post("12345678901234567891")},
         ""},
        {"text that is no number counts 0",
         25,
         {{"{\"items\": [{\"scoreValue\": \"many\"}]}", nullptr}},
         {GET, post("25")},
         ""},
        {"a negative score counts 0",
         25,
         {{"{\"items\": [{\"scoreValue\": \"-5\"}]}", nullptr}},
         {GET, post("25")},
         ""},
        {"an empty answer", 25, {{"{}", nullptr}}, {GET, post("25")}, ""},
        {"no answer at all", 25, {{nullptr, nullptr}}, {GET, post("25")}, ""},
        {"empty items", 25, {{"{\"items\": []}", nullptr}}, {GET, post("25")}, ""},
        {"an item without scoreValue", 25, {{"{\"items\": [{\"rank\": 3}]}", nullptr}}, {GET, post("25")}, ""},
        {"the API's error answer",
         25,
         {{"{\"error\": {\"code\": 403, \"message\": \"denied\"}}", nullptr}},
         {GET},
         "403 denied"},
        {"the GET fails", 25, {{nullptr, "unreachable"}}, {GET}, "5 unreachable"},
        {"the POST fails", 25, {{"{}", nullptr}, {nullptr, "refused"}}, {GET, post("25")}, "5 refused"},
        {"the API refuses the POST",
         25,
         {{"{}", nullptr}, {"{\"error\": {\"code\": 403, \"message\": \"denied\"}}", nullptr}},
         {GET, post("25")},
         "403 denied"},
        {"the sum does not fit",
         18446744073709551615ull,
         {{"{\"items\": [{\"scoreValue\": \"1\"}]}", nullptr}},
         {GET},
         "0 The leaderboard score does not fit in 64 bits"},
        {"the score read does not fit",
         0,
         {{"{\"items\": [{\"scoreValue\": \"99999999999999999999\"}]}", nullptr}},
         {GET},
         "0 The leaderboard score does not fit in 64 bits"},
        {"a huge fraction does not fit",
         0,
         {{"{\"items\": [{\"scoreValue\": \"1e30\"}]}", nullptr}},
         {GET},
         "0 The leaderboard score does not fit in 64 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto service = std::make_shared<TableService>();
        service->answers.assign(c.answers.begin(), c.answers.end());
        int calls = 0;
        // Success is recorded as empty text, so the starting value has to differ from it or a
        // callback that never ran would look like a success.
        std::string outcome = "not called";
        service->addScore(c.points, "lb", [&](const SPError& error) {
            ++calls;
            outcome = error ? std::to_string(error->getCode()) + " " + error->getMessage() : "";
        });
        EXPECT_EQ(c.requests, service->requests);
        EXPECT_EQ(1, calls);
        EXPECT_EQ(c.error, outcome);
    }
}

TEST(AbstractGooglePlayGamesServiceTest, AddScoreEscapesTheIdsAndSendsNothingWhenSignedOut) {
    const auto service = std::make_shared<TableService>();
    service->playerId = "p 1";
    service->answers.push_back({"{}", nullptr});
    // An empty callback is allowed: both requests must still be sent although nobody is told the
    // outcome.
    service->addScore(1, "a/b c", AbstractGooglePlayGamesService::Callback());
    // The slash in the leaderboard id becomes %2F, so the id stays one segment of the path instead
    // of splitting it in two.
    EXPECT_EQ((std::vector<std::string>{"GET /games/v1/players/p%201/leaderboards/a%2Fb%20c/scores/ALL_TIME",
                                        "POST /games/v1/leaderboards/a%2Fb%20c/scores?score=1"}),
              service->requests);

    const auto signedOut = std::make_shared<TableService>();
    signedOut->loggedIn = false;
    // The refusal must also cope with an empty callback, so this call passes by finishing quietly;
    // the next one reads the message.
    signedOut->addScore(1, "lb", AbstractGooglePlayGamesService::Callback());
    std::string outcome;
    signedOut->addScore(1, "lb", [&](const SPError& error) { outcome = error->getMessage(); });
    EXPECT_EQ("User is not logged In", outcome);
    EXPECT_TRUE(signedOut->requests.empty());
}

} // namespace
