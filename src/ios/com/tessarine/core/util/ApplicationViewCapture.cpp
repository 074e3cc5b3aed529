#include "com/tessarine/core/util/ApplicationViewCapture.h"

#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/Scheduler.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// No native view is drawn over the GL view on this platform: the root view shows nothing of its own, so its
// picture is fully transparent, at the size of the drawable behind it. Main thread only.
SPImage renderApplicationView() {
    const SPImage image = std::make_shared<Image>();
    const framework::SPApplication application = framework::Application::getInstance();
    const std::shared_ptr<GLContext> glContext = application ? application->getGLContext() : nullptr;
    if (!glContext) {
        return image;
    }
    const uint32 width = glContext->getBackingWidth();
    const uint32 height = glContext->getBackingHeight();
    if (width == 0 || height == 0) {
        return image;
    }
    const std::vector<uint8> transparent(static_cast<std::size_t>(width) * height * 4, 0);
    image->initWithBytes(transparent.data(), static_cast<int64>(transparent.size()), Image::FORMAT_RAW,
                         static_cast<int32>(width), static_cast<int32>(height), 8);
    return image;
}

std::shared_ptr<Scheduler> scheduler() {
    const framework::SPApplication application = framework::Application::getInstance();
    const std::shared_ptr<Scheduler> found = application ? application->getScheduler() : nullptr;
    if (!found) {
        QPLX_LOG_ERROR("The application view cannot be captured without the application's scheduler.");
    }
    return found;
}

} // namespace

SPImage captureApplicationView() {
    const std::shared_ptr<Scheduler> mainThread = scheduler();
    if (!mainThread) {
        return std::make_shared<Image>();
    }
    SPImage image;
    // On the main thread this renders at once; elsewhere it waits for the main thread.
    mainThread->callFunctionOnMainThread([&image] { image = renderApplicationView(); });
    return image ? image : std::make_shared<Image>();
}

void captureApplicationViewAsync(const boost::function1<void, const SPImage&>& callback) {
    const std::shared_ptr<Scheduler> mainThread = scheduler();
    if (!mainThread) {
        return;
    }
    mainThread->callFunctionAfterDelay(
        [callback] {
            if (callback) {
                callback(renderApplicationView());
            }
        },
        0);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
