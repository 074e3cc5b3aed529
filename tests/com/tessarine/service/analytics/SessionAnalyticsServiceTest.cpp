// Session analytics: in the program itself, with the report sent to a
// recorder, and in a test application whose report cannot be handed over.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ModuleContext.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/analytics/SessionAnalyticsService.h"
#include "com/tessarine/service/analytics/TelemetryReport.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "support/FakeSystemInfo.h"
#include "support/LauncherPackage.h"
#include "support/LogAssertions.h"
#include "support/ReportRecorder.h"
#include "support/TestApplication.h"

using com::tessarine::service::analytics::SessionAnalyticsService;
using com::tessarine::service::analytics::TelemetryReport;
using testsupport::Logged;
using testsupport::ProgramRun;

namespace {

// The duration as the machine lays out a double in memory, eight bytes, which is the form the
// stored file has.
std::string durationBytes(double milliseconds) {
    return std::string(reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

// Runs the program on an installed package and looks at it from outside, through its exit status,
// its output, the stored file and the requests that reach the recorder.
class SessionAnalyticsServiceTest : public testsupport::LauncherPackage {
protected:
    // The directory is made here because some tests write the file before the program has run at
    // all.
    SessionAnalyticsServiceTest() : file(temporaryStorage() + "/__analytics__") {
        boost::filesystem::create_directories(temporaryStorage());
        install("analytics");
    }

    // The session reports among the recorded requests.
    static std::vector<std::string> sessionReports(const std::vector<std::string>& requests) {
        std::vector<std::string> reports;
        for (const std::string& request : requests) {
            // Tells session reports by their path, as other requests, such as the launcher's
            // start-up report, reach the same recorder.
            if (request.find("/track/register/__event.gif") != std::string::npos) {
                reports.push_back(request);
            }
        }
        return reports;
    }

    const std::string file;
};

TEST_F(SessionAnalyticsServiceTest, ADeactivationAfterTheActivationStoresTheSessionsEightBytes) {
    // The deactivation at 5 falls well inside the run of 10, so the session ends before the
    // program does.
    const ProgramRun result = runHost(10, "SHELLTEST_DEACTIVATE_AT=5");
    ASSERT_EQ(0, result.status) << result.output;
    const std::string stored = readFile(file);
    // Must stop the test on failure: the memcpy below reads eight bytes and would run past the end
    // of a shorter string.
    ASSERT_EQ(8u, stored.size()) << result.output;
    double duration = -1;
    std::memcpy(&duration, stored.data(), sizeof duration);
    EXPECT_GE(duration, 0);
    // Loose enough for a slow machine, yet a time of day in milliseconds since 1970, stored by
    // mistake in place of a difference, would exceed it.
    EXPECT_LT(duration, 60000);
}

TEST_F(SessionAnalyticsServiceTest, TheNextActivationReportsTheStoredSessionAndDeletesIt) {
    testsupport::ReportRecorder recorder;
    ASSERT_TRUE(recorder.isRunning());
    writeFile(file, durationBytes(61234.56));
    const ProgramRun result = runHost(240, recorder.endpointSetting());
    ASSERT_EQ(0, result.status) << result.output;
    // The launcher's start-up report comes too.
    const std::vector<std::string> reports = sessionReports(recorder.requests(2));
    ASSERT_EQ(1u, reports.size()) << result.output;
    const std::string& report = reports[0];
    // Position 0 means that the request begins with this text, not merely that it contains it.
    EXPECT_EQ(0u, report.find("GET /track/register/__event.gif?udid=")) << report;
    // No code of its own: "Unknown".
    EXPECT_NE(std::string::npos, report.find("&apicode=1.0&code=Unknown&os=1&version=")) << report;
    // Six significant digits are left of the stored 61234.56, which gives 61234.6. Comparing the
    // end of the request also shows that no parameter follows the duration.
    const std::string end = "&event=GAME_SESSION&bundle=package&duration=61234.6";
    // Without this check the unsigned subtraction below would wrap round for a short report, and
    // substr would throw.
    ASSERT_GE(report.size(), end.size());
    EXPECT_EQ(end, report.substr(report.size() - end.size())) << report;
    // A file left behind would have the same session reported again at the next activation.
    EXPECT_FALSE(boost::filesystem::exists(file));
}

TEST_F(SessionAnalyticsServiceTest, AStoredFileOfAnotherLengthSendsNothingAndStays) {
    testsupport::ReportRecorder recorder;
    ASSERT_TRUE(recorder.isRunning());
    // Seven bytes, one short of a double, so no duration can be read from them.
    writeFile(file, std::string(7, '\x40'));
    const ProgramRun result = runHost(240, recorder.endpointSetting());
    ASSERT_EQ(0, result.status) << result.output;
    // The start-up report shows that the recorder was reached.
    const std::vector<std::string> requests = recorder.requests(1);
    EXPECT_EQ(1u, requests.size()) << result.output;
    EXPECT_TRUE(sessionReports(requests).empty());
    EXPECT_EQ(7u, readFile(file).size());
}

// In a test application whose web utilities refuse every request.
class RefusingWebUtils : public com::tessarine::core::util::WebUtils {
public:
    std::string encodeURL(const std::string& text) override { return text; }
    bool isURL(const std::string&) override { return true; }
    void openURL(const std::string&) override {}
    void readContentsOfURLAsync(const com::tessarine::core::net::SPXMLHttpRequest&, const RequestCallback&,
                                const RequestCallback&) override {
        // Thrown straight from the call, before either callback is used, so the service meets the
        // failure as an exception and not as a failed request.
        throw std::runtime_error("no requests today");
    }
    std::string resolveURL(const std::string& base, const std::string& relative) override { return base + relative; }
    com::tessarine::core::SPClass getClass() const override { return classObject; }
};

class ReportingApplication : public testsupport::TestApplication {
public:
    void createPlatformLayer() override {
        // The base goes first, so that the three members set below are the ones that remain.
        TestApplication::createPlatformLayer();
        webUtils = std::make_shared<RefusingWebUtils>();
        systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
        xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
    }
};

// Counts the activations it hears, to show whether a notification got past the service.
class ActivationRecorder : public com::tessarine::core::framework::ApplicationAdapter {
public:
    int activations = 0;
    void applicationActivated(const com::tessarine::core::framework::SPApplicationEvent&) override { ++activations; }
};

class SessionAnalyticsInATestApplication : public ::testing::Test {
protected:
    SessionAnalyticsInATestApplication()
        : application(std::make_shared<ReportingApplication>()), endpoint("PEVRIXJS_REPORT_URL", "http://127.0.0.1:9") {
        // The instance is set and its platform layer made before service->init, so the service
        // starts with the refusing web utilities in place.
        com::tessarine::core::framework::Application::setInstance(application);
        application->createPlatformLayer();
        const auto context = std::make_shared<com::tessarine::core::framework::ServiceContext>();
        context->init(std::make_shared<com::tessarine::core::framework::ModuleContext>(),
                      com::tessarine::core::Dictionary::New());
        service->init(context);
        // Added after service->init, so it stands behind a listener that the service registers
        // there; the test of the failing report relies on that order.
        application->addApplicationListener(later);
    }

    ~SessionAnalyticsInATestApplication() override {
        // The service ends while the application is still the current instance.
        service->end();
        com::tessarine::core::framework::Application::setInstance(nullptr);
    }

    std::string storedFile() const { return roots.temporaryStorage() + "/__analytics__"; }

    // Members are built in this order and destroyed in reverse, so the storage roots are there
    // before the application and the service and outlast both.
    testsupport::StorageRoots roots;
    const std::shared_ptr<ReportingApplication> application;
    testsupport::ScopedEnvironmentVariable endpoint;
    const std::shared_ptr<SessionAnalyticsService> service = std::make_shared<SessionAnalyticsService>();
    const std::shared_ptr<ActivationRecorder> later = std::make_shared<ActivationRecorder>();
};

TEST_F(SessionAnalyticsInATestApplication, ADeactivationBeforeAnyActivationStoresNothing) {
    application->notifyApplicationDeactivating(com::tessarine::core::SPObject());
    EXPECT_FALSE(boost::filesystem::exists(storedFile()));
    // The same deactivation after an activation does store its eight bytes, so the missing file
    // above is due to the missing activation and not to storage that cannot be written.
    application->notifyApplicationActivated(com::tessarine::core::SPObject());
    application->notifyApplicationDeactivating(com::tessarine::core::SPObject());
    EXPECT_EQ(8u, boost::filesystem::file_size(storedFile()));
}

TEST_F(SessionAnalyticsInATestApplication, AReportThatCannotBeHandedOverIsLoggedAndLaterListenersStillHear) {
    // Stores a duration directly, so the first activation already has something to report.
    service->saveSessionDuration(1500);
    testing::internal::CaptureStdout();
    application->notifyApplicationActivated(com::tessarine::core::SPObject());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Logged(output, "QPLX_LOG_ERROR", "SessionAnalyticsService Exception: no requests today"));
    // Had the exception left the service's listener, the notification would have ended there and
    // this count would be 0.
    EXPECT_EQ(1, later->activations);
    // Not handed over: the duration waits for the next activation.
    EXPECT_DOUBLE_EQ(1500, service->getAnalyticsFileDuration());
}

TEST(TelemetryReportQuery, PercentEncodesEachValueAndLeavesOrdinaryOnesAlone) {
    TelemetryReport report("/track/?");
    report.add("model", "x86_64-PC.2~b");
    // The space becomes %20, & %26, = %3D, / %2F and + %2B, while é gives one escape for each of
    // its two UTF-8 bytes, %C3%A9. The model above keeps its "_", "-", "." and "~", which need no
    // escape in a URL.
    report.add("code", "a b&c=d/é+");
    EXPECT_EQ("/track/?model=x86_64-PC.2~b&code=a%20b%26c%3Dd%2F%C3%A9%2B", report.getPathAndQuery());
}

} // namespace
