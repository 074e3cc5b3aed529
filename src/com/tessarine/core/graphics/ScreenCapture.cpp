/*
 * Reads the default framebuffer into an Image and, on request, blends the platform's native views
 * over it. Every capture goes through captureScreen, which reads the pixels back, turns the rows
 * over and returns an image that is never null but may have no pixels. The variants with the view
 * blend into that same image in place, so it is also the one they return or pass on. The later
 * variants queue this work on the application's scheduler and answer through the callback.
 */
#include "com/tessarine/core/graphics/ScreenCapture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/ApplicationViewCapture.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "platform/GLProcAddress.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

std::shared_ptr<util::GLContext> applicationGLContext() {
    const framework::SPApplication application = framework::Application::getInstance();
    return application ? application->getGLContext() : nullptr;
}

// Binds framebuffers in the API of the current context: OpenGL ES 1.1 has them only as an extension, whose
// entry points its library does not export.
class FramebufferBinding {
public:
    // bindOES doubles as the switch between the two APIs: it stays null on OpenGL ES 2.0, where
    // current and bind take the core calls. A failed lookup on 1.1 leaves it null too, so
    // isAvailable must be checked before either is called.
    explicit FramebufferBinding(bool openGLES2) : bindOES(nullptr) {
        if (!openGLES2) {
            bindOES = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(platform::getGLProcAddress("glBindFramebufferOES"));
        }
        available = openGLES2 || bindOES != nullptr;
    }

    bool isAvailable() const { return available; }

    GLuint current() const {
        GLint bound = 0;
        glGetIntegerv(bindOES != nullptr ? GL_FRAMEBUFFER_BINDING_OES : GL_FRAMEBUFFER_BINDING, &bound);
        return static_cast<GLuint>(bound);
    }

    void bind(GLuint framebuffer) const {
        if (bindOES != nullptr) {
            bindOES(GL_FRAMEBUFFER_OES, framebuffer);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        }
    }

private:
    PFNGLBINDFRAMEBUFFEROESPROC bindOES;
    bool available;
};

// Runs step on a later pass of the main loop.
void postToMainLoop(const util::Scheduler::Call& step) {
    const framework::SPApplication application = framework::Application::getInstance();
    const std::shared_ptr<util::Scheduler> scheduler = application ? application->getScheduler() : nullptr;
    // Without a scheduler the step is dropped rather than run at once, so a capture's callback is
    // not called.
    if (!scheduler) {
        QPLX_LOG_ERROR("The screen cannot be captured later without the application's scheduler.");
        return;
    }
    scheduler->callFunctionAfterDelay(step, 0);
}

} // namespace

// The GL context must already be current on the calling thread. Each early return comes before the
// first bind, so none of them has a binding to put back.
SPImage captureScreen() {
    const SPImage image = std::make_shared<Image>();
    const std::shared_ptr<util::GLContext> glContext = applicationGLContext();
    if (!glContext) {
        return image;
    }
    const FramebufferBinding binding(glContext->isOpenGLES2());
    if (!binding.isAvailable()) {
        QPLX_LOG_ERROR("The screen cannot be captured: the OpenGL ES context has no framebuffer objects.");
        return image;
    }
    const GLuint previous = binding.current();
    const GLuint screen = glContext->getDefaultFramebuffer();
    const uint32 width = glContext->getBackingWidth();
    const uint32 height = glContext->getBackingHeight();
    if (width == 0 || height == 0) {
        return image;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8> pixels(rowBytes * height);
    // glReadPixels reads whichever framebuffer is bound, so the screen's must be bound for the
    // read and the previous one put back after it.
    if (previous != screen) {
        binding.bind(screen);
    }
    // Rows of 4-byte pixels are a multiple of 4 long, so this alignment adds no padding and the
    // read fills exactly rowBytes × height bytes. An alignment of 8 would pad the 12-byte rows of
    // a width of 3 to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    if (previous != screen) {
        binding.bind(previous);
    }
    // GL gives the bottom row first; images keep the top row first.
    for (uint32 row = 0; row < height / 2; ++row) {
        // Each row trades places with its mirror: at height 5, row 0 with 4 and row 1 with 3,
        // while row 2 stays. Going on past height / 2 would swap them back.
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * rowBytes));
    }
    image->initWithBytes(pixels.data(), static_cast<int64>(pixels.size()), Image::FORMAT_RAW,
                         static_cast<int32>(width), static_cast<int32>(height), 8);
    return image;
}

SPImage captureScreenAndView() {
    const SPImage screen = captureScreen();
    compositeViewOverScreen(util::captureApplicationView(), screen);
    return screen;
}

void captureScreenAsync(const CaptureCallback& callback) {
    // The step holds its own copy of callback, since the caller's may be gone when it runs.
    postToMainLoop([callback] {
        const SPImage screen = captureScreen();
        if (callback) {
            callback(screen);
        }
    });
}

void captureScreenAsyncWithView(const CaptureCallback& callback) {
    postToMainLoop([callback] {
        const SPImage screen = captureScreen();
        // The inner function shares ownership of screen, which keeps the image alive until the
        // view arrives.
        util::captureApplicationViewAsync([screen, callback](const SPImage& view) {
            compositeViewOverScreen(view, screen);
            if (callback) {
                callback(screen);
            }
        });
    });
}

void compositeViewOverScreen(const SPImage& view, const SPImage& screen) {
    if (!view || !screen || view->getPixels() == nullptr || screen->getPixels() == nullptr || !view->getHasAlpha() ||
        !screen->getHasAlpha()) {
        return;
    }
    const std::size_t width = static_cast<std::size_t>(std::min(view->getWidth(), screen->getWidth()));
    const std::size_t height = static_cast<std::size_t>(std::min(view->getHeight(), screen->getHeight()));
    // The images may differ in width, so each steps by its own row length; they are aligned at the
    // top left.
    const std::size_t viewRow = static_cast<std::size_t>(view->getWidth()) * 4;
    const std::size_t screenRow = static_cast<std::size_t>(screen->getWidth()) * 4;
    for (std::size_t y = 0; y < height; ++y) {
        const uint8* over = view->getPixels() + y * viewRow;
        uint8* under = screen->getPixels() + y * screenRow;
        for (std::size_t x = 0; x < width; ++x, over += 4, under += 4) {
            const float32 a = static_cast<float32>(static_cast<float64>(over[3]) / 255.0);
            for (int c = 0; c < 3; ++c) {
                // A view colour of 200 with alpha 128 over 100 gives 100.39 + 49.80 = 150.19,
                // stored as 150.
                const float32 mixed = a * static_cast<float32>(over[c]) + (1.0f - a) * static_cast<float32>(under[c]);
                under[c] = static_cast<uint8>(std::min(mixed, 255.0f));
            }
            // Limited before narrowing: alphas 128 and 200 add up to 328, which would wrap to 72
            // in a byte.
            under[3] = static_cast<uint8>(std::min(static_cast<int32>(over[3]) + static_cast<int32>(under[3]), 255));
        }
    }
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
