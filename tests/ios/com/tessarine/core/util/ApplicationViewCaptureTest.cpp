/*
 * Checks captures of the application's view over a headless game of 8 × 4 pixels with no page
 * shown. A call on the main thread hands back its image at once, while the asynchronous form
 * delivers through the main loop. A call from another thread also depends on that loop, so the
 * test that makes one must keep running the loop until the capture has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "com/tessarine/core/util/ApplicationViewCapture.h"
#include "platform/MainLoop.h"
#include "support/HeadlessGLApplication.h"

using com::tessarine::core::SPImage;
using com::tessarine::core::util::captureApplicationView;
using com::tessarine::core::util::captureApplicationViewAsync;

namespace {

// Copies width × height × 4 bytes, 128 for an image of 8 × 4; the image must hold pixels.
std::vector<uint8> pixelsOf(const SPImage& image) {
    return std::vector<uint8>(image->getPixels(),
                              image->getPixels() + static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4);
}

class ApplicationViewCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(application.ready()); }

    testsupport::HeadlessGLApplication application{true, 8, 4};
};

TEST_F(ApplicationViewCaptureTest, TheViewIsATransparentImageOfTheBackingSize) {
    const SPImage image = captureApplicationView();
    ASSERT_NE(nullptr, image->getPixels());
    EXPECT_EQ(8, image->getWidth());
    EXPECT_EQ(4, image->getHeight());
    EXPECT_TRUE(image->getHasAlpha());
    EXPECT_EQ(std::vector<uint8>(8 * 4 * 4, 0), pixelsOf(image));
}

TEST_F(ApplicationViewCaptureTest, TheAsynchronousCaptureCallsBackOnceOnALaterPassOfTheMainLoop) {
    int calls = 0;
    SPImage received;
    captureApplicationViewAsync([&calls, &received](const SPImage& image) {
        ++calls;
        received = image;
    });
    captureApplicationViewAsync(boost::function1<void, const SPImage&>()); // renders nothing, fails nothing
    // Even on the main thread the callback is not run inside the call; it waits for the loop.
    EXPECT_EQ(0, calls);
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(1, calls);
    ASSERT_TRUE(received);
    EXPECT_EQ(8, received->getWidth());
}

TEST_F(ApplicationViewCaptureTest, AWorkersCaptureIsTheMainThreadsCapture) {
    SPImage fromWorker;
    std::atomic<bool> done(false);
    std::thread worker([&fromWorker, &done] {
        fromWorker = captureApplicationView();
        done = true;
    });
    // The worker waits for the main loop to render for it. The loop is run in short slices: nothing wakes it
    // when the worker is done.
    for (int slice = 0; slice < 10000 && !done; ++slice) {
        // A slice lasts at most 1000000 ns, a millisecond, so a finished worker is noticed soon.
        platform::MainLoop::getMain().runUntil([&done] { return done.load(); }, 1000000);
    }
    // Joining also makes the worker's write to fromWorker visible here before it is read.
    worker.join();
    const SPImage fromMain = captureApplicationView();
    ASSERT_TRUE(fromWorker);
    ASSERT_NE(nullptr, fromWorker->getPixels());
    EXPECT_EQ(fromMain->getWidth(), fromWorker->getWidth());
    EXPECT_EQ(fromMain->getHeight(), fromWorker->getHeight());
    EXPECT_EQ(pixelsOf(fromMain), pixelsOf(fromWorker));
}

} // namespace
