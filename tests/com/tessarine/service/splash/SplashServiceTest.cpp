// The splash service: how pictures are fitted to the screen, and the
// sequence as the program runs it on the launcher's fixture packages, frame
// by frame on the headless run's virtual clock (60 frames a second).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/framework/ModuleContext.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/service/splash/SplashService.h"
#include "platform/PngWriter.h"
#include "support/GoldenImages.h"
#include "support/LauncherPackage.h"
#include "support/LogAssertions.h"
#include "support/PngFiles.h"
#include "support/TestApplication.h"

using com::tessarine::service::splash::SplashService;
using testsupport::Logged;
using testsupport::ProgramRun;

namespace {

TEST(SplashServiceDrawnSize, FitsThePictureByScaleTypeOnPortraitAndLandscapeScreens) {
    struct Case {
        int32 type;
        float W, H, w, h;
        float width, height;
    };
    const std::vector<Case> cases = {
        {SplashService::SCALE_FILL, 768, 1024, 1000, 500, 2048, 1024},
        {SplashService::SCALE_FIT, 768, 1024, 1000, 500, 768, 384},
        {SplashService::SCALE_SHARE_OF_WIDTH, 768, 1024, 400, 200, 199.68f, 99.84f},
        {SplashService::SCALE_SHARE_OF_WIDTH, 1024, 768, 400, 200, 174.08f, 87.04f},
        {SplashService::SCALE_STRETCH, 768, 1024, 400, 200, 768, 1024},
        {7, 1024, 768, 400, 200, 1024, 768},
        // A landscape screen wider than the picture: fill crops top and bottom, fit leaves the sides.
        {SplashService::SCALE_FILL, 1024, 512, 1000, 1000, 1024, 1024},
        {SplashService::SCALE_FIT, 1024, 512, 1000, 1000, 512, 512},
        // A picture without area is not drawn.
        {SplashService::SCALE_FIT, 1024, 768, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        const com::tessarine::core::Dimension2D drawn = SplashService::drawnSize(c.type, c.W, c.H, c.w, c.h);
        EXPECT_NEAR(c.width, drawn.width, 0.01) << "type " << c.type << " " << c.w << "x" << c.h;
        EXPECT_NEAR(c.height, drawn.height, 0.01) << "type " << c.type << " " << c.w << "x" << c.h;
    }
}

class CountingListener : public com::tessarine::service::splash::SplashServiceListener {
public:
    int started = 0;
    int finished = 0;
    void onSplashesStarted() override { ++started; }
    void onSplashLoaded(const std::string&) override {}
    void onSplashesFinished() override { ++finished; }
    com::tessarine::core::SPClass getClass() const override { return classObject; }
};

// Outside the program: no GL context, so nothing can be drawn, and no picture is configured.
TEST(SplashServiceListeners, AreToldOnceEachAndAnEmptyOneIsRefused) {
    const testsupport::PublishedApplication application;
    const auto data = com::tessarine::core::Dictionary::New();
    data->put("showVantroSplash", com::tessarine::core::Boolean::New(false));
    const auto context = std::make_shared<com::tessarine::core::framework::ServiceContext>();
    context->init(std::make_shared<com::tessarine::core::framework::ModuleContext>(), data);
    const auto service = std::make_shared<SplashService>();
    service->init(context);
    const auto listener = std::make_shared<CountingListener>();
    service->addServiceListener(listener);
    service->addServiceListener(listener);
    EXPECT_THROW(service->addServiceListener(nullptr), com::tessarine::core::IllegalArgumentException);
    service->startSplashes();
    EXPECT_EQ(1, listener->started);
    EXPECT_EQ(1, listener->finished);
    EXPECT_FALSE(service->isRunning());
}

class SplashServiceTest : public testsupport::LauncherPackage {
protected:
    // Flat pictures of the game: red for portrait screens, green for landscape ones.
    void writePictures() const {
        writePicture("splash-portrait.png", 60, 80, {255, 0, 0, 255});
        writePicture("splash-landscape.png", 80, 60, {0, 255, 0, 255});
    }

    void writePicture(const std::string& name, uint32 width, uint32 height, const std::vector<uint8>& colour) const {
        std::vector<uint8> pixels;
        for (uint32 i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
        std::string error;
        ASSERT_TRUE(platform::PngWriter::write(package + "/" + name, width, height, pixels, error)) << error;
    }

    // Runs frames frames and compares the last one with the golden picture.
    void expectScreen(unsigned frames, const std::string& size, const std::string& golden) const {
        const std::string screenshot = folder.path + "/frame.png";
        const ProgramRun result = runHost(frames, "", "--screenshot '" + screenshot + "'", size);
        ASSERT_EQ(0, result.status) << result.output;
        const testsupport::PngImage image = testsupport::readPng(screenshot);
        EXPECT_TRUE(testsupport::GoldenImages::matches(golden, image.width, image.height, image.rgba))
            << "after " << frames << " frames";
    }

    // The tick the game was loaded at, or -1.
    static int loadTick(const ProgramRun& result) {
        const std::string notice = "shelltest: loadFromPath 0 game at tick ";
        const std::string::size_type found = result.output.find(notice);
        return found == std::string::npos ? -1 : std::stoi(result.output.substr(found + notice.size()));
    }
};

TEST_F(SplashServiceTest, ShowsTheGamesPictureThenTheBuiltInOneForTwoSecondsEachThenTheGameLoads) {
    install("splash");
    writePictures();
    // A landscape screen shows the landscape picture, stretched (the default), for 120 frames.
    expectScreen(100, "320x240", "splash-game-landscape.png");
    // The built-in picture, fitted, for the next 120.
    expectScreen(200, "320x240", "splash-built-in.png");
    const ProgramRun result = runHost(260, "SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_NEAR(240, loadTick(result), 2) << result.output;
    EXPECT_LT(testsupport::positionOf(result.output, "onSplashesStarted"), at(result, "loadFromPath 0 game at tick"));
}

TEST_F(SplashServiceTest, APortraitScreenShowsThePortraitPicture) {
    install("splash");
    writePictures();
    expectScreen(30, "240x320", "splash-game-portrait.png");
}

TEST_F(SplashServiceTest, WithoutAnyPictureTheSequenceStartsAndEndsAtLaunch) {
    install("splash-none");
    const ProgramRun result = runHost(10, "SHELLTEST_DEBUG_LOG=1");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_DEBUG", "onSplashesStarted"));
    EXPECT_EQ(0, loadTick(result)) << result.output;
}

TEST_F(SplashServiceTest, BadPicturesAndANegativeTimeAreLoggedAndTheGameStillLoads) {
    install("splash-bad");
    writeFile(package + "/corrupt.png", "\x89PNG\r\n\x1a\n not really a picture");
    const ProgramRun result = runHost(30);
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_WARNING", "The splashTime -5 is negative: the pictures are shown for 0 ms"));
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_ERROR",
                       "The splash picture 'nowhere.png' cannot be shown: no resource has the id"));
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_ERROR",
                       "The splash picture 'corrupt.png' cannot be shown: its data is no picture"));
    // Two steps of 0 ms: the game loads within the first frames.
    const int tick = loadTick(result);
    EXPECT_GE(tick, 0) << result.output;
    EXPECT_LE(tick, 3) << result.output;
}

} // namespace
