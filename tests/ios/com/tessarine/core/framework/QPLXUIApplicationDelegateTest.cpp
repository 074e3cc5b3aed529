/*
 * Checks how the application delegate answers URL and orientation calls, and how it passes the GL
 * view's renderer on to the GL context. Each test gets a fresh hosted shell whose application
 * holds a recording decision maker. A test sets the answer in advance, calls the delegate, then
 * compares the result and reads back the question that was asked. The GL tests instead put a
 * context into the application and watch its renderer while views are set, cleared or destroyed.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/VoidPointer.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/util/IOSGLContext.h"
#include "platform/SystemFacts.h"
#include "support/ExceptionAssertions.h"
#include "support/HostedShell.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;
using ios::com::tessarine::core::framework::QPLXGLRenderer;
using ios::com::tessarine::core::framework::QPLXGLUIView;
using ios::com::tessarine::core::util::IOSGLContext;

namespace {

// Gives one answer to every question and keeps the last question.
class RecordingDecisionMaker : public ApplicationDecisionMaker {
public:
    // Null until a test sets it, so a test that leaves it alone gives the delegate no answer at
    // all.
    SPApplicationDecisionMakerResponse response;
    // Holds the latest question only. It stays null until the first one, which lets a test prove
    // that nothing was asked.
    SPApplicationDecisionMakerData question;

    SPApplicationDecisionMakerResponse makeADecision(const SPApplicationDecisionMakerData& data) override {
        question = data;
        return response;
    }
    SPClass getClass() const override { return SPClass(); }
};

class QPLXUIApplicationDelegateTest : public ::testing::Test {
protected:
    // The maker is kept here under its concrete type, because tests reach its two fields directly
    // and the application takes it as the interface.
    QPLXUIApplicationDelegateTest() : decisionMaker(std::make_shared<RecordingDecisionMaker>()) {
        shell.application->setApplicationDecisionMaker(decisionMaker);
    }

    // A drawable of 64 by 48 pixels with no display.
    std::shared_ptr<QPLXGLUIView> newView() const {
        QPLXGLRenderer::SurfaceRequest request;
        request.width = 64;
        request.height = 48;
        return QPLXGLUIView::create(request, false, shell.application);
    }

    // Declared before decisionMaker, so it is built first and destroyed last; both exist when the
    // constructor's body joins them.
    testsupport::HostedShell shell;
    const std::shared_ptr<RecordingDecisionMaker> decisionMaker;
};

TEST_F(QPLXUIApplicationDelegateTest, OpeningAURLAsksDecisionFourWithWhatIsKnownOfIt) {
    int annotation = 0;
    // No response is set, so the return value is left unchecked here; only the recorded question
    // matters.
    shell.delegate->openURL("pevrixjs://open?level=3", "org.example.launcher", &annotation);
    ASSERT_TRUE(decisionMaker->question);
    EXPECT_EQ(4u, decisionMaker->question->getType());
    SPDictionary asked = std::dynamic_pointer_cast<Dictionary>(decisionMaker->question->getData());
    ASSERT_TRUE(asked);
    EXPECT_EQ(3u, asked->size());
    EXPECT_EQ("pevrixjs://open?level=3", asked->get("urlString")->toString());
    EXPECT_EQ("org.example.launcher", asked->get("applicationId")->toString());
    const auto annotationValue = std::dynamic_pointer_cast<VoidPointer>(asked->get("annotation"));
    ASSERT_TRUE(annotationValue);
    // Compares addresses: the annotation must arrive as the same pointer, not as a copy of what it
    // points to.
    EXPECT_EQ(&annotation, annotationValue->getPointer());

    // What is not known is left out.
    shell.delegate->openURL("https://example.org/", "");
    // The second call replaced the question, while asked still holds the first dictionary, so it
    // has to be fetched again.
    asked = std::dynamic_pointer_cast<Dictionary>(decisionMaker->question->getData());
    ASSERT_TRUE(asked);
    EXPECT_EQ(1u, asked->size());
    EXPECT_TRUE(asked->hasKey("urlString"));
}

TEST_F(QPLXUIApplicationDelegateTest, AURLOpensOnlyOnAnAnsweredTrue) {
    // Only type 1 together with true opens the URL. Types 0 and 2 carry true as well, which shows
    // that the type is checked and not the data alone.
    const struct {
        SPApplicationDecisionMakerResponse response;
        bool opens;
    } cases[] = {
        {SPApplicationDecisionMakerResponse(), false},
        {std::make_shared<ApplicationDecisionMakerResponse>(0, Boolean::New(true)), false},
        {std::make_shared<ApplicationDecisionMakerResponse>(2, Boolean::New(true)), false},
        {std::make_shared<ApplicationDecisionMakerResponse>(1, Boolean::New(false)), false},
        {std::make_shared<ApplicationDecisionMakerResponse>(1, Boolean::New(true)), true},
    };
    for (const auto& c : cases) {
        decisionMaker->response = c.response;
        // On a failure the message names the response's type; 99 marks the case with no response,
        // where there is no type to read.
        EXPECT_EQ(c.opens, shell.delegate->openURL("https://example.org/", ""))
            << (c.response ? c.response->getType() : 99);
    }
}

TEST_F(QPLXUIApplicationDelegateTest, AnAnsweredURLDecisionThatIsNoBooleanIsRefused) {
    // A number is not enough, even one that reads as true.
    for (const SPObject& data : {SPObject(Int32::New(1)), SPObject(String::New("true")), SPObject()}) {
        // Type 1 is the one type whose data counts, so it makes the delegate look at the data. The
        // last case, with no data, must throw too.
        decisionMaker->response = std::make_shared<ApplicationDecisionMakerResponse>(1, data);
        try {
            shell.delegate->openURL("https://example.org/", "");
            // Reached only when openURL returns. The failure is not fatal, so the remaining values
            // are still tried.
            ADD_FAILURE() << "accepted " << (data ? data->toString() : "nothing");
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException",
                                                 "The decision maker returned an object that is not a boolean.",
                                                 "openURL"));
        }
    }
}

TEST_F(QPLXUIApplicationDelegateTest, WindowsMayTakeEveryOrientationOnATabletOnly) {
    if (platform::SystemFacts::getMachine() != "x86_64") {
        GTEST_SKIP() << "the model follows the screen's height on an x86_64 machine only";
    }
    // A usable answer that matches neither expected mask: if the mask came from the decision
    // maker, the comparison would fail.
    decisionMaker->response = std::make_shared<ApplicationDecisionMakerResponse>(1, Int32::New(1));
    // The pairs are height and mask. The change lies exactly between 767 and 768, and the larger
    // mask adds one bit: 26 + 4 = 30.
    const std::pair<uint32, uint32> cases[] = {{480, 26}, {767, 26}, {768, 30}, {1024, 30}};
    for (const auto& c : cases) {
        // The same delegate serves each height, so the mask must follow the current height and not
        // one remembered from an earlier call.
        shell.application->height = c.first;
        EXPECT_EQ(c.second, shell.delegate->supportedInterfaceOrientationsForWindow()) << c.first;
    }
    // The view controller asks the decision maker; the window's mask never does.
    EXPECT_FALSE(decisionMaker->question);
}

TEST_F(QPLXUIApplicationDelegateTest, TheGLContextForwardsToTheRendererOfTheViewGivenLast) {
    const auto context = std::make_shared<IOSGLContext>();
    shell.application->glContext = context;
    const std::shared_ptr<QPLXGLUIView> view = newView();
    ASSERT_TRUE(view);
    shell.delegate->setQPLXGLUIView(view);
    EXPECT_EQ(view->getQPKGLRenderer(), context->getRenderer());
    EXPECT_EQ(64u, context->getBackingWidth());
    EXPECT_EQ(48u, context->getBackingHeight());
    EXPECT_NE(0u, context->getDefaultFramebuffer());
    EXPECT_TRUE(context->isOpenGLES2());
    EXPECT_EQ(64u, shell.application->getWidthInPixels());

    // The same view again changes nothing; no view leaves the context with no renderer.
    context->setRenderer(nullptr);
    // The renderer was just cleared by hand. If the delegate forwarded the same view again, it
    // would come back and the next check would fail.
    shell.delegate->setQPLXGLUIView(view);
    EXPECT_EQ(nullptr, context->getRenderer());
    // Put back so that the null expected below can come only from setting no view, not from the
    // earlier clearing.
    context->setRenderer(view->getQPKGLRenderer());
    shell.delegate->setQPLXGLUIView(nullptr);
    EXPECT_EQ(nullptr, context->getRenderer());
    EXPECT_EQ(0u, shell.application->getWidthInPixels());
}

TEST_F(QPLXUIApplicationDelegateTest, AGLContextWhoseViewIsGoneAnswersAsOneWithoutRenderer) {
    const auto context = std::make_shared<IOSGLContext>();
    shell.application->glContext = context;
    std::shared_ptr<QPLXGLUIView> view = newView();
    ASSERT_TRUE(view);
    // Set on the context directly, not through the delegate, so that the delegate gets no share in
    // the view that could outlast the reset.
    context->setRenderer(view->getQPKGLRenderer());
    // Shows that the context did forward to the renderer, so the zeros below are a change.
    ASSERT_EQ(64u, context->getBackingWidth());
    // Drops the test's own share. The checks below hold only if the context does not keep the
    // renderer alive.
    view.reset();
    EXPECT_EQ(nullptr, context->getRenderer());
    EXPECT_EQ(0u, context->getBackingWidth());
    EXPECT_EQ(0u, context->getBackingHeight());
    EXPECT_EQ(0u, context->getDefaultFramebuffer());
    EXPECT_FALSE(context->isOpenGLES2());
    context->present(); // nothing to present, and nothing happens
}

} // namespace
