/*
 * Checks how answerDecisionRequest turns a question into a response from two orientation masks,
 * and how questions, responses and decision makers present themselves to the class system. Types 0
 * to 3 are answered when their data can be used; the other types tried here, and questions it
 * cannot read, give a null response. The masks are plain arguments, so no running context is
 * needed and the questions are built directly.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "support/TestServices.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

// Keeps the table below short. The data may be null, since types 1 to 3 carry none.
SPApplicationDecisionMakerData question(uint32 type, const SPObject& data) {
    return std::make_shared<ApplicationDecisionMakerData>(type, data);
}

TEST(ApplicationDecisionMakerTest, TheBuilderAnswersTheOrientationQuestionsFromTheMasks) {
    // 5 is 1 + 4, portrait and landscape left. Type 0 tests the asked bit against it: 5 & 8 is 0,
    // so landscape right answers false, while 5 & 1 and 5 & 4 are not 0 and answer true.
    const uint32 portraitAndLandscapeLeft = 5;
    // 12 is 8 + 4 and differs from the supported mask, so an answer to type 3 taken from the wrong
    // mask would be noticed.
    const uint32 preferred = 12;
    struct Case {
        const char* what;
        SPApplicationDecisionMakerData question;
        SPObject answer; // null: no response
    };
    const std::vector<Case> cases = {
        {"landscape right is not supported", question(0, Int32::New(8)), Boolean::New(false)},
        {"portrait is supported", question(0, Int32::New(1)), Boolean::New(true)},
        {"landscape left is supported", question(0, Int32::New(4)), Boolean::New(true)},
        {"any number kind carries the bit", question(0, UInt32::New(1u)), Boolean::New(true)},
        {"no orientation to test", question(0, SPObject()), SPObject()},
        {"an orientation that is no number", question(0, String::New("portrait")), SPObject()},
        {"the supported mask", question(1, SPObject()), UInt32::New(portraitAndLandscapeLeft)},
        {"rotation is allowed", question(2, SPObject()), Boolean::New(true)},
        {"the preferred mask", question(3, SPObject()), UInt32::New(preferred)},
        {"open a URL is not an orientation question", question(4, Dictionary::New()), SPObject()},
        {"may finish is not an orientation question", question(5, SPObject()), SPObject()},
        {"an unknown type", question(99, SPObject()), SPObject()},
    };
    for (const Case& c : cases) {
        const SPApplicationDecisionMakerResponse response =
            answerDecisionRequest(c.question, portraitAndLandscapeLeft, preferred);
        // No response and a response holding false are different results: the first leaves the
        // question unanswered, the second says no, as for landscape right.
        if (!c.answer) {
            EXPECT_EQ(nullptr, response) << c.what;
            continue;
        }
        // Asserted and not merely expected, because the following lines dereference the response.
        ASSERT_NE(nullptr, response) << c.what;
        EXPECT_EQ(1u, response->getType()) << c.what;
        ASSERT_NE(nullptr, response->getData()) << c.what;
        // The kind matters to the platform side, which reads a Boolean or a Number.
        EXPECT_EQ(c.answer->getClass(), response->getData()->getClass()) << c.what;
        // Compares by value, after the class has been compared, since the two objects are
        // distinct.
        EXPECT_TRUE(c.answer->equals(response->getData())) << c.what;
    }

    // Every answer is a new object.
    const SPApplicationDecisionMakerData supported = question(1, SPObject());
    EXPECT_NE(answerDecisionRequest(supported, 5, 0)->getData(), answerDecisionRequest(supported, 5, 0)->getData());
    // A null question counts as one without an answer, not as an error.
    EXPECT_EQ(nullptr, answerDecisionRequest(SPApplicationDecisionMakerData(), 5, 0));
}

TEST(ApplicationDecisionMakerTest, QuestionsAndResponsesKeepWhatTheyWereMadeWith) {
    const SPDictionary url = Dictionary::New();
    const SPApplicationDecisionMakerData data = question(4, url);
    EXPECT_EQ(4u, data->getType());
    // Compared by pointer: the question keeps the dictionary it was given and does not copy it.
    EXPECT_EQ(url, data->getData());
    const auto response = std::make_shared<ApplicationDecisionMakerResponse>(1, Boolean::New(true));
    EXPECT_EQ(1u, response->getType());
    EXPECT_TRUE(std::dynamic_pointer_cast<Boolean>(response->getData())->boolValue());

    // Known by name, but only made with their arguments.
    for (const char* name : {"com::tessarine::core::framework::ApplicationDecisionMakerData",
                             "com::tessarine::core::framework::ApplicationDecisionMakerResponse",
                             "com::tessarine::core::framework::ApplicationDecisionMaker"}) {
        EXPECT_THROW(Class::forName(name)->newInstance(), IllegalStateException) << name;
    }
    EXPECT_EQ("com::tessarine::core::framework::ApplicationDecisionMakerData", data->getClass()->getName());
}

TEST(ApplicationDecisionMakerTest, TheInterfaceClassKnowsItsImplementations) {
    const SPClass decisionMaker = Class::forName("com::tessarine::core::framework::ApplicationDecisionMaker");
    const auto service = std::make_shared<frameworktest::DecisionMakerService>();
    // Here instanceof is a method of Class, called on the interface's class with the object to
    // test as its argument.
    EXPECT_TRUE(decisionMaker->instanceof (service));
    EXPECT_FALSE(decisionMaker->instanceof (std::make_shared<frameworktest::PlainService>()));
    // Asked through any of its bases, a service answers its own class.
    const SPApplicationDecisionMaker asDecisionMaker = service;
    EXPECT_EQ(std::static_pointer_cast<Object>(service)->getClass(), asDecisionMaker->getClass());
    EXPECT_EQ("frameworktest::DecisionMakerService", asDecisionMaker->getClass()->getName());
}

} // namespace
