/*
 * Starts and ends a whole Application on top of FullPlatformApplication, with its ciphered
 * configuration file placed in a temporary package folder. A test first installs the file, then
 * calls start, which answers an empty string on success, and looks at the application, the
 * captured log or the service journal. The published instance, the minimum log level and the
 * journal outlive a single test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/graphics/Gradient.h"
#include "com/tessarine/core/util/Cipher.h"
#include "platform/MainLoop.h"
#include "support/BuildPaths.h"
#include "support/ExceptionAssertions.h"
#include "support/FullPlatformApplication.h"
#include "support/StorageRoots.h"
#include "support/TestServices.h"
#include "vantro/threading/ThreadPool.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

namespace {

const char* const CONFIGURATION_FILE = "QPLXApplicationFrameworkConfiguration.cf";

class ApplicationStartUpTest : public ::testing::Test {
protected:
    // Services of earlier tests are forgotten before this application is published, so that the
    // journal holds lines of the current test alone.
    ApplicationStartUpTest() : application(std::make_shared<testsupport::FullPlatformApplication>()) {
        frameworktest::forgetServices();
        Application::setInstance(application);
    }

    ~ApplicationStartUpTest() override {
        // Tests leave the application running, ended or never started. As end throws when there is
        // nothing to end, and an exception leaving a destructor terminates the program, the state
        // is asked first.
        if (application->isInitialized()) {
            application->end();
        }
        Application::setInstance(nullptr);
        // Runs what is still queued on the main loop now, so that it does not spill over into the
        // next test.
        platform::MainLoop::getMain().runUntilIdle();
        frameworktest::forgetServices();
        // A start changes the level for the whole process, to 1 with the installed configuration.
        Logger::setMinimumLevel(0);
    }

    // Left to the tests, because some need the file to be missing or write one of their own. By
    // default copy_file refuses to overwrite, so a test calls this once.
    void installConfiguration() const {
        boost::filesystem::copy_file(std::string(PEVRIXJS_STARTUP_FIXTURES) + "/" + CONFIGURATION_FILE,
                                     roots.packageFolder + "/" + CONFIGURATION_FILE);
    }

    /*! Runs init, its log kept in output; answers the failure's message, or "" when it started. */
    std::string start() {
        std::string failure;
        ::testing::internal::CaptureStdout();
        // The exception is caught here so that the capture is closed on both paths; gtest allows a
        // single stdout capture at a time.
        try {
            application->init(1024, 768);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        output = ::testing::internal::GetCapturedStdout();
        return failure;
    }

    // Declared before the application, so it is constructed first and destroyed last: the folders
    // are there as long as the fixture holds the application.
    testsupport::StorageRoots roots;
    const std::shared_ptr<testsupport::FullPlatformApplication> application;
    std::string output;
};

TEST_F(ApplicationStartUpTest, StartsTheConfiguredServicesAndEndsThem) {
    installConfiguration();
    ASSERT_EQ("", start()) << output;
    EXPECT_TRUE(application->isInitialized());
    EXPECT_EQ(1024u, application->getWidth());
    EXPECT_NE(std::string::npos, output.find("Registering service: Decider, version: "));
    EXPECT_NE(std::string::npos, output.find("Registering service: Listener, version: "));
    EXPECT_EQ(1, Logger::getMinimumLevel());
    EXPECT_TRUE(application->getThreadPool());
    EXPECT_TRUE(application->getApplicationContext());
    EXPECT_TRUE(application->getApplicationDecisionMaker());
    // The listener service, and the audio system's listener, which registers itself when the audio system is made.
    EXPECT_EQ(2u, application->applicationListeners.size());

    application->notifyApplicationTick(SPObject());
    // Searched for and not compared whole, because the journal also holds the lines of the start.
    EXPECT_NE(frameworktest::journal().end(),
              std::find(frameworktest::journal().begin(), frameworktest::journal().end(), "tick Listener"));

    application->end();
    EXPECT_FALSE(application->isInitialized());
    EXPECT_FALSE(application->getApplicationContext());
    // Ending the application clears its decision maker, whereas ending a context by itself leaves
    // the choice in place.
    EXPECT_FALSE(application->getApplicationDecisionMaker());
    EXPECT_TRUE(application->applicationListeners.empty());
    EXPECT_NE(frameworktest::journal().end(),
              std::find(frameworktest::journal().begin(), frameworktest::journal().end(), "end Listener"));
}

TEST_F(ApplicationStartUpTest, EndingReleasesTheGradientTexturesWhileGLIsStillThere) {
    installConfiguration();
    ASSERT_EQ("", start()) << output;
    graphics::Gradient gradient(Point2D(0, 0), Point2D(64, 0));
    gradient.addColorStop(0, Color4<float>(1, 0, 0, 1));
    // The weak pointer watches the texture without keeping it alive, so after this statement it
    // survives only through the cache, and expiry after the end proves that the cache let go.
    const std::weak_ptr<Texture2D> texture = graphics::Gradient::getTexture(gradient);
    ASSERT_FALSE(texture.expired()) << "the cache holds it";
    application->end();
    EXPECT_TRUE(texture.expired());
}

TEST_F(ApplicationStartUpTest, InitAndEndAlternate) {
    installConfiguration();
    try {
        application->end();
        FAIL() << "an application that never started was ended";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "Trying to end a non initialized application", "Application::end"));
    }
    ASSERT_EQ("", start()) << output;
    // The second init throws but the first run goes on: the application stays initialized, and the
    // fixture's destructor ends it.
    const std::string second = start();
    EXPECT_NE(std::string::npos, second.find("Trying to initialize an already initialized application at "));
    EXPECT_TRUE(application->isInitialized());
}

TEST_F(ApplicationStartUpTest, TheFirstMissingPlatformObjectIsReported) {
    installConfiguration();
    // Where two objects are left out, the expected name is the one checked first: Cipher before
    // Timer, and GuiCreator before vibrator.
    const struct {
        std::set<std::string> leftOut;
        std::string reported;
    } cases[] = {
        {{"Cipher", "Timer"}, "Cipher"},
        {{"gyroscope"}, "gyroscope"},
        {{"GuiCreator", "vibrator"}, "GuiCreator"},
    };
    for (const auto& c : cases) {
        // A fresh application each time: a failed start keeps the objects it made.
        Application::setInstance(nullptr);
        const auto partial = std::make_shared<testsupport::FullPlatformApplication>();
        Application::setInstance(partial);
        // Has to be set before init, which makes the platform objects.
        partial->leftOut = c.leftOut;
        std::string failure;
        try {
            partial->init(1024, 768);
        } catch (const IllegalStateException& e) {
            failure = e.getMessage();
        }
        EXPECT_TRUE(testsupport::IsDecorated(failure, "IllegalStateException",
                                             "The abstract layer has not been correctly initialized. A valid " +
                                                 c.reported + " instance has not been created.",
                                             "Application::init"))
            << failure;
        // A failed init does not count as started, so this application needs no end before it is
        // dropped.
        EXPECT_FALSE(partial->isInitialized());
        EXPECT_FALSE(partial->getThreadPool());
    }
    // Publishes the fixture's own application again in place of the last partial one.
    Application::setInstance(application);
}

TEST_F(ApplicationStartUpTest, AMissingConfigurationIsReportedPlainly) {
    // Compared whole: this message carries neither an exception class in front nor a place behind.
    EXPECT_EQ("Ciphered framework configuration file (or data) not found.", start());
    EXPECT_FALSE(application->isInitialized());
}

TEST_F(ApplicationStartUpTest, TheConfigurationIsDecipheredWithTheDefaultPassword) {
    // The content is a readable property list, so the password is what the start stumbles over.
    const SPData plain = Data::New("<plist><dict><key>ApplicationContext</key><dict/></dict></plist>");
    const SPData wrongPassword =
        ios_osx::com::tessarine::core::util::IOSAndOSXCipher().cipherWithPassword(plain, "not the default one");
    const std::string path = roots.packageFolder + "/" + CONFIGURATION_FILE;
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(wrongPassword->getBytes(), 1, wrongPassword->getLength(), file);
    // Closing writes out the buffered bytes, which must be in the file before init reads it.
    fclose(file);
    const std::string failure = start();
    EXPECT_NE(std::string::npos, failure.find("Could not decipher the given data using the given password."))
        << failure;
    EXPECT_FALSE(application->isInitialized());
}

TEST_F(ApplicationStartUpTest, DestroyingAnApplicationThatWasNotEndedOnlyLogs) {
    installConfiguration();
    Application::setInstance(nullptr);
    auto doomed = std::make_shared<testsupport::FullPlatformApplication>();
    Application::setInstance(doomed);
    ::testing::internal::CaptureStdout();
    doomed->init(1024, 768);
    // Replaces the published reference, so that doomed is the last owner and its reset really runs
    // the destructor.
    Application::setInstance(application);
    // Its services hold it only weakly; its context is released with it.
    doomed.reset();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              log.find("IllegalStateException: The Application is still initialized while the destructor call. at "));
}

TEST_F(ApplicationStartUpTest, AProcessThatExitsWithItsApplicationStillStartedEndsCleanly) {
    installConfiguration();
    // The child process keeps its output in the temporary folder, which the
    // platform otherwise makes only when asked for it.
    boost::filesystem::create_directories(std::getenv("TMPDIR"));
    // In this style the child runs the test program anew instead of going on from a bare fork,
    // which is unreliable in a process with several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so the parent's fixture stays as it is. The exit destroys
    // static objects, and with them the application that is still initialized; code 0 requires
    // that this neither aborts nor crashes.
    EXPECT_EXIT(
        {
            Application::setInstance(nullptr);
            {
                const auto published = std::make_shared<testsupport::FullPlatformApplication>();
                Application::setInstance(published);
                published->init(1024, 768);
            }
            // Only the published instance holds it now, and end was never called.
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationStartUpTest, DecisionsGoToTheMainDecisionMakerFirst) {
    const auto question = std::make_shared<ApplicationDecisionMakerData>(1, SPObject());
    // Before the start there is no main decision maker, and the result is a null response, not an
    // exception.
    EXPECT_FALSE(application->makeADecision(question));
    installConfiguration();
    ASSERT_EQ("", start()) << output;
    const SPApplicationDecisionMakerResponse response = application->makeADecision(question);
    ASSERT_TRUE(response);
    EXPECT_EQ(1u, response->getType());
    // Read through Number, so the test depends on the value of the mask and not on the kind of
    // number that carries it.
    EXPECT_EQ(5u, std::dynamic_pointer_cast<Number>(response->getData())->uint32Value());
}

} // namespace
