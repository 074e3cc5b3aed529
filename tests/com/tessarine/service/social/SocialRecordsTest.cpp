// The social records: their dictionaries, the message read back from one,
// and which of the social classes can be made by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassNotFoundException.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/util/JSONUtils.h"
#include "com/tessarine/service/social/AchievementInfo.h"
#include "com/tessarine/service/social/Message.h"
#include "com/tessarine/service/social/UserInfo.h"
#include "com/tessarine/service/social/UserScoreInfo.h"

namespace {

using namespace ::com::tessarine::core;
using namespace ::com::tessarine::service::social;

// Prints both sides of a comparison through the same code, which also makes a failure readable.
std::string json(const SPObject& object) {
    return util::JSONUtils::SPObjectToJSON(object);
}

TEST(SocialRecordsTest, EveryFieldIsInTheDictionaryAndNumbersAreFloat64) {
    const struct {
        const char* what;
        SPDictionary dictionary;
        const char* expected;
    } cases[] = {
        {"a user", UserInfo("u1", "Ann").toDictionary(), "{\"userName\":\"Ann\",\"userID\":\"u1\"}"},
        {"empty texts stay", UserInfo("", "").toDictionary(), "{\"userName\":\"\",\"userID\":\"\"}"},
        {"a score", UserScoreInfo("u1", 100, "Ann", "img", "lb").toDictionary(),
         "{\"imageURL\":\"img\",\"leaderboardID\":\"lb\",\"score\":100.0,\"userID\":\"u1\",\"userName\":\"Ann\"}"},
        {"an achievement", AchievementInfo("a1", "T", "D", "img", 2.5).toDictionary(),
         "{\"achievementID\":\"a1\",\"description\":\"D\",\"imageURL\":\"img\",\"points\":2.5,\"title\":\"T\"}"},
        {"an empty message", Message().toDictionary(),
         "{\"linkCaption\":\"\",\"linkText\":\"\",\"linkURL\":\"\",\"mediaURL\":\"\",\"message\":\"\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is parsed and printed again, so the spacing and number style of the
        // literal need not match the printer's; what is compared is the keys and their values.
        const SPDictionary expected =
            std::dynamic_pointer_cast<Dictionary>(util::JSONUtils::JSONToSPObject(c.expected, nullptr));
        EXPECT_EQ(json(expected), json(c.dictionary));
    }
    // The printed text does not name the type of a number, so the cast checks it: it gives null
    // for anything but a Float64, although the score was passed as the integer 100.
    EXPECT_TRUE(std::dynamic_pointer_cast<Float64>(UserScoreInfo("u", 100, "", "", "").toDictionary()->get("score")))
        << "a score is a Float64, not an integer box";
}

TEST(SocialRecordsTest, AMessageTakesTheTextOfItsFiveKeysAndNothingElse) {
    // A value that is no text at all; the case that uses it takes its expected form from toString,
    // so the test does not fix how a dictionary is printed.
    const auto nested = Dictionary::New();
    nested->put("k", String::New("v"));
    const struct {
        const char* what;
        std::vector<std::pair<std::string, SPObject>> entries;
        std::string fields; // message|mediaURL|linkURL|linkText|linkCaption
    } cases[] = {
        {"an empty dictionary", {}, "||||"},
        {"a number as the message", {{"message", Float64::New(42)}}, "42||||"},
        {"other keys change nothing", {{"linkText", String::New("t")}, {"other", String::New("x")}}, "|||t|"},
        {"a nested dictionary's printed form", {{"linkCaption", nested}}, "||||" + nested->toString()},
        {"a null value", {{"mediaURL", SPObject()}, {"linkURL", String::New("l")}}, "||l||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dictionary = Dictionary::New();
        for (const auto& entry : c.entries) {
            dictionary->put(entry.first, entry.second);
        }
        // Every field starts as "old", so one that fromDictionary left alone would show up. The
        // entries linkText and other give "|||t|": the four fields without a key are emptied, not
        // kept. A null value also gives an empty text, and the number 42 gives "42" without
        // decimals.
        Message message("old", "old", "old", "old", "old");
        message.fromDictionary(dictionary);
        // The bars keep the fields apart, so a text that landed in the wrong field changes the
        // result.
        EXPECT_EQ(c.fields, message.getMessage() + "|" + message.getMediaURL() + "|" + message.getLinkURL() + "|" +
                                message.getLinkText() + "|" + message.getLinkCaption());
    }
}

TEST(SocialRecordsTest, OnlyTheMessageAndTheExtensionsAreMadeByName) {
    for (const char* name :
         {"com::tessarine::service::social::UserInfo", "com::tessarine::service::social::UserScoreInfo",
          "com::tessarine::service::social::AchievementInfo", "com::tessarine::service::social::SocialService",
          "com::tessarine::service::social::SocialGamingService",
          "com::tessarine::service::social::SocialServiceListener"}) {
        SCOPED_TRACE(name);
        // These names can be looked up, but making an object from them is refused with an
        // exception, not answered with null.
        EXPECT_THROW(Class::forName(name)->newInstance(), IllegalStateException);
    }
    // Here the lookup itself must fail, so newInstance is not called. This listener differs from
    // SocialServiceListener above, which is found by its name.
    EXPECT_THROW(Class::forName("com::tessarine::service::social::SocialGamingServiceListener"),
                 ClassNotFoundException);
    const auto message =
        std::dynamic_pointer_cast<Message>(Class::forName("com::tessarine::service::social::Message")->newInstance());
    // The cast gives null if the object is of another class, so this has to stop the test before
    // the pointer is used.
    ASSERT_TRUE(message);
    // The joined text is empty only if both fields are, which shows that a message made by name
    // starts blank.
    EXPECT_EQ("", message->getMessage() + message->getLinkURL());
    for (const char* name : {"com::tessarine::service::social::SocialServiceJSExtension",
                             "com::tessarine::service::social::SocialGamingServiceJSExtension"}) {
        // Both extensions can be made without a context; their configuration is not needed until
        // later.
        EXPECT_TRUE(Class::forName(name)->newInstance()) << name;
    }
}

} // namespace
