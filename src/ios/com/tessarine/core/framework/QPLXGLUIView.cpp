/*
 * Ties a renderer to the application: a layout ends in a resize event, and the start and end of a
 * touch pass through the tap recognizer before the input hears of them. The input is looked up
 * again for each event, so touches are dropped while there is none, whereas layout requires an
 * application. Work put off to the scheduler holds weak pointers, so a waiting layout or tap does
 * not keep the view or the input alive and does nothing once its target is gone.
 */
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"

#include "com/tessarine/core/ValueHolder.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXGLRendererGLES1.h"
#include "ios/com/tessarine/core/framework/QPLXGLRendererGLES2.h"
#include "ios/com/tessarine/core/util/IOSGLContext.h"
#include "platform/Clock.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::com::tessarine::core::Dimension2D;
using ::com::tessarine::core::Point2D;
using ::ios::com::tessarine::core::input::IOSInput;

QPLXGLUIView::QPLXGLUIView(std::unique_ptr<QPLXGLRenderer> renderer, const std::shared_ptr<IOSApplication>& application)
    : iosApplication(application), renderer(std::move(renderer)) {
}

std::shared_ptr<QPLXGLUIView> QPLXGLUIView::create(const QPLXGLRenderer::SurfaceRequest& request, bool openGLES1Only,
                                                   const std::shared_ptr<IOSApplication>& application) {
    std::unique_ptr<QPLXGLRenderer> renderer;
    // Only a null result moves on to OpenGL ES 1.1; an exception from create() leaves this
    // function at once.
    if (!openGLES1Only) {
        renderer = QPLXGLRendererGLES2::create(request);
    }
    if (!renderer) {
        renderer = QPLXGLRendererGLES1::create(request);
    }
    if (!renderer) {
        return nullptr;
    }
    // shared_from_this() in layoutSubviews() needs a view owned by a shared_ptr, which the private
    // constructor and this function ensure.
    return std::shared_ptr<QPLXGLUIView>(new QPLXGLUIView(std::move(renderer), application));
}

QPLXGLUIView::~QPLXGLUIView() {
    if (!iosApplication) {
        return;
    }
    const auto context =
        std::dynamic_pointer_cast<::ios::com::tessarine::core::util::IOSGLContext>(iosApplication->getGLContext());
    // Another renderer may have taken this one's place in the context by now, and that one has to
    // stay. This body runs before the members are destroyed, so the context lets go while the
    // renderer still exists.
    if (context && context->getRenderer() == renderer.get()) {
        context->setRenderer(nullptr);
    }
}

std::shared_ptr<IOSApplication> QPLXGLUIView::getIOSApplication() const {
    return iosApplication;
}

QPLXGLRenderer* QPLXGLUIView::getQPKGLRenderer() const {
    return renderer.get();
}

float32 QPLXGLUIView::getContentScaleFactor() const {
    return 1.0f;
}

Dimension2D QPLXGLUIView::getBounds() const {
    const Dimension2D pixels = renderer->backingSize();
    return Dimension2D(pixels.width / getContentScaleFactor(), pixels.height / getContentScaleFactor());
}

void QPLXGLUIView::layoutSubviews() {
    if (renderer->resizeFromLayer()) {
        notifyViewResized();
        return;
    }
    const std::shared_ptr<::com::tessarine::core::util::Scheduler> scheduler = iosApplication->getScheduler();
    // With nothing to time a second try, the application is told at once, though the drawable was
    // not fitted.
    if (!scheduler) {
        notifyViewResized();
        return;
    }
    const std::weak_ptr<QPLXGLUIView> view = shared_from_this();
    scheduler->callFunctionAfterDelay(
        [view]() {
            if (const std::shared_ptr<QPLXGLUIView> still = view.lock()) {
                still->layoutWithDelay();
            }
        },
        300);
}

void QPLXGLUIView::layoutWithDelay() {
    // The result goes unread: the event is sent whether or not this try fits, so one layout causes
    // no more than one retry.
    renderer->resizeFromLayer();
    notifyViewResized();
}

void QPLXGLUIView::notifyViewResized() const {
    const Dimension2D pixels(static_cast<float32>(iosApplication->getWidthInPixels()),
                             static_cast<float32>(iosApplication->getHeightInPixels()));
    iosApplication->notifyApplicationEvent(::com::tessarine::core::framework::ApplicationEvent::VIEW_RESIZED,
                                           std::make_shared<::com::tessarine::core::ValueHolder<Dimension2D>>(pixels));
}

void QPLXGLUIView::touchesBegan(const std::vector<IOSInput::PlatformTouch>& touches) {
    // One reading serves the whole batch, so touches that begin together share one start time.
    const int64 now = platform::Clock::monotonicNanoseconds();
    for (const IOSInput::PlatformTouch& touch : touches) {
        tapRecognizer.touchBegan(touch.touch, Point2D(touch.x, touch.y), now);
    }
    if (const std::shared_ptr<IOSInput> input = getInput()) {
        input->touchesBegan(touches);
    }
}

void QPLXGLUIView::touchesMoved(const std::vector<IOSInput::PlatformTouch>& touches) {
    // The tap recognizer judges a touch by its two ends alone, so moves pass it by.
    if (const std::shared_ptr<IOSInput> input = getInput()) {
        input->touchesMoved(touches);
    }
}

void QPLXGLUIView::touchesEnded(const std::vector<IOSInput::PlatformTouch>& touches) {
    const int64 now = platform::Clock::monotonicNanoseconds();
    for (const IOSInput::PlatformTouch& touch : touches) {
        const Point2D position(touch.x, touch.y);
        // The tap is only queued here, so the input sees the end of the touch before the tap.
        postTap(tapRecognizer.touchEnded(touch.touch, position, now), position);
    }
    if (const std::shared_ptr<IOSInput> input = getInput()) {
        input->touchesEnded(touches);
    }
}

void QPLXGLUIView::touchesCancelled(const std::vector<IOSInput::PlatformTouch>& touches) {
    for (const IOSInput::PlatformTouch& touch : touches) {
        tapRecognizer.touchCancelled(touch.touch);
    }
    if (const std::shared_ptr<IOSInput> input = getInput()) {
        input->touchesCancelled(touches);
    }
}

std::shared_ptr<IOSInput> QPLXGLUIView::getInput() const {
    // The cast gives null for a missing input as well as for one of another type, so callers need
    // just one test.
    return std::dynamic_pointer_cast<IOSInput>(iosApplication ? iosApplication->getInput() : nullptr);
}

void QPLXGLUIView::postTap(QPLXTapGestureRecognizer::Tap tap, const Point2D& position) const {
    const std::shared_ptr<::com::tessarine::core::util::Scheduler> scheduler =
        iosApplication ? iosApplication->getScheduler() : nullptr;
    if (tap == QPLXTapGestureRecognizer::NO_TAP || !scheduler) {
        return;
    }
    // May be empty; the lock in the delayed call then fails and the tap is dropped.
    const std::weak_ptr<IOSInput> input = getInput();
    scheduler->callFunctionAfterDelay(
        [input, tap, position]() {
            if (const std::shared_ptr<IOSInput> still = input.lock()) {
                if (tap == QPLXTapGestureRecognizer::DOUBLE_TAP) {
                    still->handleDoubleTap(position);
                } else {
                    still->handleSingleTap(position);
                }
            }
        },
        0);
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
