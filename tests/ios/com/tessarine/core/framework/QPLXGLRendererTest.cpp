/*
 * Checks what the renderer reports when its surface fails to resize or when an OpenGL error is
 * left after set-up. Each test gives a scripted surface to a renderer, sets the fields that decide
 * the surface's next answers, calls the renderer while stdout is captured, and looks for the
 * expected log line. The tests keep a raw pointer to a surface that the renderer owns, so it may
 * be used only while that renderer lives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "ios/com/tessarine/core/framework/QPLXGLRenderer.h"
#include "platform/GLSurface.h"
#include "support/LogAssertions.h"

using ios::com::tessarine::core::framework::QPLXGLRenderer;

namespace {

// A surface that draws nowhere, whose resize and pending OpenGL error are the test's to choose.
class ScriptedSurface : public platform::GLSurface {
public:
    bool resizes = true;
    uint32 framebufferStatus = 0x8CD5; // complete
    std::string resizeError;
    uint32 pendingError = 0;

    void makeCurrent() override {}
    bool isCurrent() const override { return true; }
    bool isOpenGLES2() const override { return true; }
    uint32 getBackingWidth() const override { return 64; }
    uint32 getBackingHeight() const override { return 48; }
    uint32 getDefaultFramebuffer() const override { return 7; }
    bool resize(uint32& status, std::string& error) override {
        status = framebufferStatus;
        error = resizeError;
        return resizes;
    }
    void present() override {}
    std::vector<uint8> readPixels() override { return std::vector<uint8>(); }
    // Hands an error out once and clears it, as glGetError does, so a second call returns 0 until
    // a test sets pendingError again.
    uint32 takeError() override {
        const uint32 error = pendingError;
        pendingError = 0;
        return error;
    }
};

// Takes ownership of the surface, which must come from new and must not be deleted by the test.
// The using declaration makes checkSetUp callable from the tests.
class ScriptedRenderer : public QPLXGLRenderer {
public:
    explicit ScriptedRenderer(ScriptedSurface* surface)
        : QPLXGLRenderer(std::unique_ptr<platform::GLSurface>(surface)) {}

    using QPLXGLRenderer::checkSetUp;

protected:
    std::string className() const override { return "ScriptedRenderer"; }
};

// An exception must not escape from calls: the capture would stay open, and gtest aborts when a
// second one is started.
std::string capturedOutput(const std::function<void()>& calls) {
    ::testing::internal::CaptureStdout();
    calls();
    return ::testing::internal::GetCapturedStdout();
}

TEST(QPLXGLRendererTest, AnIncompleteFramebufferAfterAResizeIsAnError) {
    ScriptedSurface* const surface = new ScriptedSurface();
    ScriptedRenderer renderer(surface);
    surface->resizes = false;
    surface->framebufferStatus = 0x8CD6;
    surface->resizeError = "The default framebuffer is not complete";
    // Starts as true so that the check below fails unless resizeFromLayer really returned false.
    bool resized = true;
    const std::string output = capturedOutput([&] { resized = renderer.resizeFromLayer(); });
    EXPECT_FALSE(resized);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Failed to make complete framebuffer object 8cd6"));
}

TEST(QPLXGLRendererTest, StorageRefusedAtTheNewSizeIsAWarningWithItsReason) {
    ScriptedSurface* const surface = new ScriptedSurface();
    ScriptedRenderer renderer(surface);
    surface->resizes = false;
    // Status 0 with a failed resize is the other branch: the surface's own reason is logged as a
    // warning, and the framebuffer error must not appear.
    surface->framebufferStatus = 0;
    surface->resizeError = "The default framebuffer cannot be 0x0 pixels";
    bool resized = true;
    const std::string output = capturedOutput([&] { resized = renderer.resizeFromLayer(); });
    EXPECT_FALSE(resized);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_WARNING", "The default framebuffer cannot be 0x0 pixels"));
    EXPECT_EQ(std::string::npos, output.find("Failed to make complete framebuffer object"));

    // The same renderer must recover: once the resize succeeds nothing is printed, although the
    // old resizeError is still set.
    surface->resizes = true;
    EXPECT_EQ("", capturedOutput([&] { EXPECT_TRUE(renderer.resizeFromLayer()); }));
}

TEST(QPLXGLRendererTest, ASetUpThatLeftAnOpenGLErrorIsLoggedAndThrown) {
    ScriptedSurface* const surface = new ScriptedSurface();
    ScriptedRenderer renderer(surface);
    EXPECT_EQ("", capturedOutput([&] { renderer.checkSetUp(); }));

    // The exception carries the code in decimal and the log in hex: 0x0505 is 5 * 256 + 5 = 1285.
    surface->pendingError = 0x0505; // GL_OUT_OF_MEMORY
    std::string message;
    const std::string output = capturedOutput([&] {
        try {
            renderer.checkSetUp();
        } catch (const com::tessarine::core::IllegalStateException& e) {
            message = e.what();
        }
    });
    // The whole message: no class name, function or line.
    EXPECT_EQ("OpenGL error '1285'", message);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "OpenGL error 0x0505"));
}

} // namespace
