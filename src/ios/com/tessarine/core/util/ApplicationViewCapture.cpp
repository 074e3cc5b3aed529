#include "com/tessarine/core/util/ApplicationViewCapture.h"

#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "ios/com/tessarine/core/util/ViewComposition.h"
#include "platform/GtkWebPage.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// The native views over the GL view are the shown web pages, each at its frame (a point being a pixel); the rest
// of the root view shows nothing of its own and is transparent, at the size of the drawable behind it. Without a
// display there are no real pages, and the whole view is transparent. Main thread only.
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
    std::vector<::platform::GLSurface::Overlay> pages;
    ::platform::GtkWebPage::copyShownPictures(pages);
    const std::vector<uint8> view = ::ios::com::tessarine::core::util::composeView(width, height, pages);
    image->initWithBytes(view.data(), static_cast<int64>(view.size()), Image::FORMAT_RAW, static_cast<int32>(width),
                         static_cast<int32>(height), 8);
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
