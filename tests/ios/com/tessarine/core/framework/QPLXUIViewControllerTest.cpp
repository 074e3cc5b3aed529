/*
 * Checks how the iOS view controller turns an application's decisions, frame period and size into
 * what the platform is told. In the fixture a stub decision maker is installed in the application;
 * a test sets its answer, calls the controller and compares the result or the text logged to
 * stdout. The rotation cases instead give an application a size by hand and record the events a
 * listener hears, with the global Application instance set for the length of each case. The last
 * test goes through a hosted shell, where a new period set on the application reaches the
 * controller's running display link.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "platform/MainLoop.h"
#include "support/HostedShell.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;
using ios::com::tessarine::core::framework::IOSApplication;
using ios::com::tessarine::core::framework::QPLXUIViewController;

namespace {

// Answers every question with one response, or throws.
class FixedDecisionMaker : public ApplicationDecisionMaker {
public:
    // Null until a test sets it; a null response is a case the controller has to cope with.
    SPApplicationDecisionMakerResponse response;
    bool throws = false;
    std::vector<uint32> asked;

    SPApplicationDecisionMakerResponse makeADecision(const SPApplicationDecisionMakerData& data) override {
        // Noted before the throw, so a question that fails is still counted.
        asked.push_back(data->getType());
        if (throws) {
            throw std::runtime_error("no answer today");
        }
        return response;
    }
    SPClass getClass() const override { return SPClass(); }
};

class QPLXUIViewControllerTest : public ::testing::Test {
protected:
    QPLXUIViewControllerTest()
        : application(std::make_shared<IOSApplication>(nullptr)), decisionMaker(std::make_shared<FixedDecisionMaker>()),
          controller(std::make_shared<QPLXUIViewController>(application)) {
        application->setApplicationDecisionMaker(decisionMaker);
    }

    // Type 1 makes the controller use the data; type 0 makes it keep its default, whatever the
    // data says.
    void answer(uint32 type, const SPObject& data) {
        decisionMaker->response = std::make_shared<ApplicationDecisionMakerResponse>(type, data);
    }

    // Returns what the calls print to stdout, where the log goes. The calls must not capture
    // stdout themselves, as GoogleTest allows one such capture at a time.
    std::string output(const std::function<void()>& calls) {
        ::testing::internal::CaptureStdout();
        calls();
        return ::testing::internal::GetCapturedStdout();
    }

    // Members are built in the order declared, and the controller is built from the application,
    // so the application has to come first.
    const std::shared_ptr<IOSApplication> application;
    const std::shared_ptr<FixedDecisionMaker> decisionMaker;
    const std::shared_ptr<QPLXUIViewController> controller;
};

TEST_F(QPLXUIViewControllerTest, SupportedOrientationsBecomeThePlatformMask) {
    // Left is the decision maker's mask, right the platform's, which places the orientations on
    // other bits: 2 becomes 4, 8 stays 8, and 5, which is 1 + 4, becomes 18, which is 2 + 16. A 16
    // holds none of the four known bits and so counts as 0.
    const std::pair<SPObject, uint32> cases[] = {
        {Int32::New(5), 18},
        {Int32::New(15), 30},
        {Int32::New(8), 8},
        {Int32::New(2), 4},
        // No orientation at all leaves the interface nowhere to be: all four.
        {Int32::New(0), 30},
        {Int32::New(16), 30},
    };
    for (const auto& c : cases) {
        answer(1, c.first);
        EXPECT_EQ(c.second, controller->supportedInterfaceOrientations()) << c.first->toString();
    }
    // The same 5 that gave 18 above is ignored under type 0, and a missing response also falls
    // back to all four.
    answer(0, Int32::New(5));
    EXPECT_EQ(30u, controller->supportedInterfaceOrientations());
    decisionMaker->response.reset();
    EXPECT_EQ(30u, controller->supportedInterfaceOrientations());
}

TEST_F(QPLXUIViewControllerTest, RotationQuestionsFollowTheAnswers) {
    answer(1, Int32::New(0));
    EXPECT_FALSE(controller->shouldAutorotate());
    EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(QPLXUIViewController::LANDSCAPE_RIGHT));
    answer(0, Int32::New(0));
    EXPECT_TRUE(controller->shouldAutorotate());
    EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(QPLXUIViewController::PORTRAIT));
}

TEST_F(QPLXUIViewControllerTest, AFailingOrWrongDecisionIsLoggedAndTheDefaultHolds) {
    // The response asks for its data to be used, but a string is no number, so each of the three
    // calls logs its own question's name and falls back: 30 for the mask, true for the others.
    answer(1, String::New("landscape"));
    std::string log = output([&] {
        EXPECT_EQ(30u, controller->supportedInterfaceOrientations());
        EXPECT_TRUE(controller->shouldAutorotate());
        EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(QPLXUIViewController::PORTRAIT));
    });
    EXPECT_NE(std::string::npos, log.find("The returned value of the AUTO_ROTATE_SUPPORTED_INTERFACE_ORIENTATIONS "
                                          "decision making should be of type Number"));
    EXPECT_NE(std::string::npos, log.find("AUTO_ROTATE_SHOULD_AUTOROTATE"));
    EXPECT_NE(std::string::npos, log.find("AUTO_ROTATE_ON_INTERFACE_ORIENTATION_CHANGE"));

    // The throw comes before the stored string could be returned, so what is logged now is the
    // exception's message, and the exception must not leave the controller.
    decisionMaker->throws = true;
    log = output([&] {
        EXPECT_EQ(30u, controller->supportedInterfaceOrientations());
        EXPECT_TRUE(controller->shouldAutorotate());
    });
    EXPECT_NE(std::string::npos, log.find("QPLX_LOG_ERROR: "));
    EXPECT_NE(std::string::npos, log.find("no answer today"));
}

TEST_F(QPLXUIViewControllerTest, QuestionsCarryTheirTypes) {
    controller->shouldAutorotateToInterfaceOrientation(QPLXUIViewController::PORTRAIT);
    controller->supportedInterfaceOrientations();
    controller->shouldAutorotate();
    EXPECT_EQ((std::vector<uint32>{0, 1, 2}), decisionMaker->asked);
}

TEST_F(QPLXUIViewControllerTest, TheDisplayLinkFollowsTheFramePeriod) {
    // The interval is the period counted in sixtieths of a second: 1/30 gives 2, 1/45 is about
    // 1.33 and gives 1, and 2 seconds would be 120 but is held at 60.
    const std::pair<float32, uint32> cases[] = {{1.0f / 60, 1}, {1.0f / 30, 2}, {1.0f / 45, 1}, {2.0f, 60}};
    for (const auto& c : cases) {
        // The qualified name calls Application's own setter, bypassing any override in
        // IOSApplication, so it is the start() below that picks the period up.
        application->Application::setFrameInterval(c.first);
        controller->start();
        EXPECT_TRUE(controller->isAnimating());
        EXPECT_EQ(c.second, controller->getFrameInterval()) << c.first;
        controller->start();
        controller->stop();
        controller->stop();
        EXPECT_FALSE(controller->isAnimating());
    }
    application->Application::setFrameInterval(0);
    controller->start();
    EXPECT_FALSE(controller->isAnimating());
}

// Sets the inherited size directly, so a test can choose one without a view. The parameters hide
// the fields of the same name, hence this->.
class SizedApplication : public IOSApplication {
public:
    SizedApplication(uint32 width, uint32 height) : IOSApplication(nullptr) {
        this->width = width;
        this->height = height;
    }
};

TEST(IOSApplicationTest, SizesFollowTheOrientation) {
    SizedApplication application(320, 480);
    application.adjustSizeToOrientation(true);
    EXPECT_EQ(480u, application.getWidth());
    EXPECT_EQ(320u, application.getHeight());
    // Asking for the same orientation twice must not swap back: the sides change places only when
    // they disagree with it.
    application.adjustSizeToOrientation(true);
    EXPECT_EQ(480u, application.getWidth());
    application.adjustSizeToOrientation(false);
    EXPECT_EQ(320u, application.getWidth());
    EXPECT_EQ(480u, application.getHeight());
    // Without a GL view nothing is drawn, so there are no pixels.
    EXPECT_EQ(0u, application.getWidthInPixels());
}

TEST(QPLXUIViewControllerRotationTest, ARotationTellsTheTargetTheSizeAndThenWhetherItTurnedTheScreenSideways) {
    // With no device to turn, the interface's orientation after a turn is the one its size gives it.
    typedef QPLXUIViewController C;
    // Event 9 carries the new orientation's bit, such as 8 for LANDSCAPE_RIGHT. Event 10 carries
    // the bit of the orientation left behind, 1 for PORTRAIT, and comes only when the turn crosses
    // between portrait and landscape, so the last two cases lack it.
    const struct {
        uint32 width;
        uint32 height;
        int to;
        int from;
        std::vector<std::string> notices;
    } cases[] = {
        {480, 320, C::LANDSCAPE_RIGHT, C::PORTRAIT, {"event 9 8", "event 11 0x0", "event 10 1"}},
        {320, 480, C::PORTRAIT, C::LANDSCAPE_LEFT, {"event 9 1", "event 11 0x0", "event 10 4"}},
        {320, 480, C::PORTRAIT_UPSIDE_DOWN, C::PORTRAIT, {"event 9 2", "event 11 0x0"}},
        {480, 320, C::LANDSCAPE_LEFT, C::LANDSCAPE_RIGHT, {"event 9 4", "event 11 0x0"}},
    };
    for (const auto& c : cases) {
        const auto application = std::make_shared<SizedApplication>(c.width, c.height);
        Application::setInstance(application); // the source of every event
        const auto recorder = std::make_shared<testsupport::NoticeRecorder>();
        application->addApplicationListener(recorder);
        QPLXUIViewController controller(application);
        controller.willRotateToInterfaceOrientation(c.to);
        controller.didRotateFromInterfaceOrientation(c.from);
        // The instance is global, so it is cleared before the next case or test can meet it.
        Application::setInstance(nullptr);
        EXPECT_EQ(c.notices, recorder->notices) << c.from << " to " << c.to;
    }
}

TEST(IOSApplicationTest, AFramePeriodRestartsARunningDisplayLinkAndIsOnlyKeptWhileItIsStopped) {
    testsupport::HostedShell shell;
    shell.controller->start();
    ASSERT_EQ(1u, shell.controller->getFrameInterval());
    shell.application->setFrameInterval(1.0f / 30);
    EXPECT_TRUE(shell.controller->isAnimating());
    EXPECT_EQ(2u, shell.controller->getFrameInterval());

    shell.controller->stop();
    shell.application->setFrameInterval(0.1f);
    EXPECT_FALSE(shell.controller->isAnimating());
    // The interval reported is still that of the last start; the stored 0.1 seconds becomes 6
    // sixtieths only at the next one.
    EXPECT_EQ(2u, shell.controller->getFrameInterval());
    shell.controller->start();
    EXPECT_EQ(6u, shell.controller->getFrameInterval());

    // A running display link restarted with no period stays off.
    shell.application->setFrameInterval(0);
    EXPECT_FALSE(shell.controller->isAnimating());
}

} // namespace
