/*
 * Drives the application's frames from a display link and answers the platform's questions and
 * notices about rotation. While animating, each tick updates the timer, notifies the application
 * and presents the GL context; sound and the two observers are served on idle ticks too. Two flags
 * decide what the link does: animating says whether ticks do the application's work,
 * stepsWhileStopped whether the link keeps running without it. Rotation questions go to the
 * application's decision maker and fall back to a permissive answer, while rotation notices become
 * application events.
 */
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"

#include <exception>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/ValueHolder.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/Time.h"
#include "com/tessarine/core/util/Timer.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/vantro/audio/IOSAudioSystem.h"
#include "platform/MainLoop.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::com::tessarine::core::Dimension2D;
using ::com::tessarine::core::Number;
using ::com::tessarine::core::SPNumber;
using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::framework::ApplicationDecisionMakerData;
using ::com::tessarine::core::framework::ApplicationEvent;
using ::com::tessarine::core::framework::SPApplicationDecisionMakerResponse;

namespace {

// Core orientation bits to the platform's mask: portrait 2, upside down 4, landscape left 16, landscape right 8.
uint32 platformMaskOf(uint32 orientations) {
    // For example 5 (bits 1 and 4) gives 2 + 16 = 18, and 15 gives 30. The last two bits trade
    // order, so the value cannot simply be shifted. Bits above the lowest four are ignored: 16
    // gives 0.
    uint32 mask = 0;
    mask |= (orientations & 1) != 0 ? 2 : 0;
    mask |= (orientations & 2) != 0 ? 4 : 0;
    mask |= (orientations & 4) != 0 ? 16 : 0;
    mask |= (orientations & 8) != 0 ? 8 : 0;
    return mask;
}

// Any value other than the two landscape ones, an unknown one included, counts as portrait.
bool isLandscape(int orientation) {
    return orientation == QPLXUIViewController::LANDSCAPE_RIGHT || orientation == QPLXUIViewController::LANDSCAPE_LEFT;
}

} // namespace

QPLXUIViewController::QPLXUIViewController(const std::shared_ptr<IOSApplication>& application)
    : iosApplication(application), displayLink(platform::MainLoop::getMain()), animating(false), stepsWhileStopped(false) {
    // The callback holds a plain pointer, since no shared pointer to this object can be had inside
    // its constructor. The link is a member, so it must not call back once the controller is gone.
    displayLink.setFrameCallback([this]() { tick(); });
}

std::shared_ptr<IOSApplication> QPLXUIViewController::getIOSApplication() const {
    return iosApplication;
}

void QPLXUIViewController::start() {
    if (animating) {
        return;
    }
    // The interval is read at each start, so a change made while animating takes effect only after
    // a stop and a new start.
    const float32 period = iosApplication->getFrameInterval();
    // Written as a negation so that a NaN period is refused along with zero and negative ones; the
    // controller then stays stopped.
    if (!(period > 0)) {
        return;
    }
    displayLink.setFrameInterval(
        ::com::tessarine::core::util::Time::frameIntervalForPeriod(period, platform::FrameDriver::refreshesPerSecond));
    displayLink.start();
    animating = true;
}

void QPLXUIViewController::stop() {
    if (!animating) {
        return;
    }
    // With idle stepping on, the link keeps ticking and only the flag below changes, which makes
    // tick skip the application's work.
    if (!stepsWhileStopped) {
        displayLink.stop();
    }
    animating = false;
}

void QPLXUIViewController::setStepsWhileStopped(bool steps) {
    stepsWhileStopped = steps;
    // Turning idle stepping off while stopped does the link stop that stop() had left out. Turning
    // it on does not start a link that is already stopped; it only affects the next stop().
    if (!steps && !animating) {
        displayLink.stop();
    }
}

bool QPLXUIViewController::isAnimating() const {
    return animating;
}

uint32 QPLXUIViewController::getFrameInterval() const {
    return displayLink.getFrameInterval();
}

void QPLXUIViewController::tick() {
    // Runs before animating is tested, so an observer that starts or stops the frames affects this
    // very tick.
    if (frameStartObserver) {
        frameStartObserver();
    }
    // An idle frame of stopped frames (setStepsWhileStopped) only moves time, for the observers and the sound.
    if (animating) {
        // The timer is updated before the listeners are notified, and the context is presented
        // after them, so a frame shows what they drew during it.
        if (const auto timer = iosApplication->getTimer()) {
            timer->update();
        }
        iosApplication->notifyApplicationTick(SPObject());
        if (IOSApplication::getGraphicsMode() == 1) {
            if (const auto glContext = iosApplication->getGLContext()) {
                glContext->present();
            }
        }
    }
    // On the loopback output (headless, or a window without a sound device), the sound of the frame period the
    // clock has just moved by is rendered now, after the frame's work, so that sounds follow the frames.
    if (const auto audio = std::dynamic_pointer_cast<vantro::audio::IOSAudioSystem>(iosApplication->getMusicAndSound())) {
        audio->renderFrame();
    }
    // Comes last, after drawing and sound, and on idle ticks as well.
    if (frameObserver) {
        frameObserver();
    }
}

// There is one observer of each kind: setting another replaces it, and an empty function removes
// it.
void QPLXUIViewController::setFrameStartObserver(const std::function<void()>& observer) {
    frameStartObserver = observer;
}

void QPLXUIViewController::setFrameObserver(const std::function<void()>& observer) {
    frameObserver = observer;
}

// The rotation questions run inside the platform's rotation handling, which must never see an exception: a
// failing decision is logged and the question gets the answer it has without a decision maker.

bool QPLXUIViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    try {
        const int32 bit = QPLXMultiplatformAndObjectiveCUtils::fromUIInterfaceOrientationToOrientation(orientation);
        const SPApplicationDecisionMakerResponse response = iosApplication->makeADecision(
            std::make_shared<ApplicationDecisionMakerData>(0, ::com::tessarine::core::Int32::New(bit)));
        // Only a missing response or type 0 means "no opinion" here; any other type is read as an
        // answer. The two questions below accept type 1 alone.
        if (!response || response->getType() == 0) {
            return true;
        }
        const SPNumber answer = std::dynamic_pointer_cast<Number>(response->getData());
        // Missing data fails the cast just as a wrong type does. The exception is meant for the
        // handler below, which logs it and allows the rotation.
        if (!answer) {
            QPLX_THROW(::com::tessarine::core::IllegalStateException,
                       "The returned value of the AUTO_ROTATE_ON_INTERFACE_ORIENTATION_CHANGE decision making should "
                       "be of type Number (to be converted to boolean)");
        }
        return answer->boolValue();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("%s", e.what());
        return true;
    }
}

bool QPLXUIViewController::shouldAutorotate() {
    try {
        const SPApplicationDecisionMakerResponse response =
            iosApplication->makeADecision(std::make_shared<ApplicationDecisionMakerData>(2, SPObject()));
        // Any type other than 1 counts as no answer, and rotation is allowed.
        if (!response || response->getType() != 1) {
            return true;
        }
        const SPNumber answer = std::dynamic_pointer_cast<Number>(response->getData());
        if (!answer) {
            QPLX_THROW(::com::tessarine::core::IllegalStateException,
                       "The returned value of the AUTO_ROTATE_SHOULD_AUTOROTATE decision making should be of type "
                       "Number (to be converted to boolean)");
        }
        return answer->boolValue();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("%s", e.what());
        return true;
    }
}

uint32 QPLXUIViewController::supportedInterfaceOrientations() {
    try {
        const SPApplicationDecisionMakerResponse response =
            iosApplication->makeADecision(std::make_shared<ApplicationDecisionMakerData>(1, SPObject()));
        if (!response || response->getType() != 1) {
            return ALL_ORIENTATIONS;
        }
        const SPNumber answer = std::dynamic_pointer_cast<Number>(response->getData());
        if (!answer) {
            QPLX_THROW(::com::tessarine::core::IllegalStateException,
                       "The returned value of the AUTO_ROTATE_SUPPORTED_INTERFACE_ORIENTATIONS decision making "
                       "should be of type Number");
        }
        // No orientation at all would leave the interface nowhere to be: that counts as all four.
        const uint32 mask = platformMaskOf(answer->uint32Value());
        // An answer of 3 gives 2 + 4 = 6, whereas an answer of 16 has no known bit, gives 0 and so
        // becomes all four.
        return mask != 0 ? mask : ALL_ORIENTATIONS;
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("%s", e.what());
        return ALL_ORIENTATIONS;
    }
}

int QPLXUIViewController::interfaceOrientation() const {
    // Derived from the application's size alone: 1024 by 768 is LANDSCAPE_LEFT, and a square
    // counts as portrait. LANDSCAPE_RIGHT and upside down are never returned.
    return iosApplication->getWidth() > iosApplication->getHeight() ? LANDSCAPE_LEFT : PORTRAIT;
}

// The event carries the orientation being turned to, as a core orientation bit;
// ORIENTATION_CHANGED below carries the one that was left.
void QPLXUIViewController::willRotateToInterfaceOrientation(int orientation) {
    iosApplication->notifyApplicationEvent(
        ApplicationEvent::ORIENTATION_WILL_CHANGE,
        ::com::tessarine::core::UInt32::New(static_cast<uint32>(
            QPLXMultiplatformAndObjectiveCUtils::fromUIInterfaceOrientationToOrientation(orientation))));
}

void QPLXUIViewController::didRotateFromInterfaceOrientation(int fromOrientation) {
    // Judged once, before the size is adjusted, because interfaceOrientation depends on that size;
    // the same value serves the adjustment and the comparison below.
    const bool landscape = isLandscape(interfaceOrientation());
    iosApplication->adjustSizeToOrientation(landscape);
    // Read after the adjustment, so that listeners get the new pixel size. This event is sent even
    // when the orientation event below is not.
    const Dimension2D pixels(static_cast<float32>(iosApplication->getWidthInPixels()),
                             static_cast<float32>(iosApplication->getHeightInPixels()));
    iosApplication->notifyApplicationEvent(ApplicationEvent::VIEW_RESIZED,
                                           std::make_shared<::com::tessarine::core::ValueHolder<Dimension2D>>(pixels));
    // Only a turn between portrait and landscape counts as a change: coming from LANDSCAPE_RIGHT
    // to LANDSCAPE_LEFT sends no event.
    if (landscape != isLandscape(fromOrientation)) {
        iosApplication->notifyApplicationEvent(
            ApplicationEvent::ORIENTATION_CHANGED,
            ::com::tessarine::core::UInt32::New(static_cast<uint32>(
                QPLXMultiplatformAndObjectiveCUtils::fromUIInterfaceOrientationToOrientation(fromOrientation))));
    }
}

// The answers are only logged here; the point of the call is that the decision maker gets asked.
void QPLXUIViewController::askRotationQuestions() {
    const uint32 supported = supportedInterfaceOrientations();
    const bool rotates = shouldAutorotate();
    QPLX_LOG_DEBUG("Supported interface orientations: %u; rotation %s.", supported, rotates ? "allowed" : "refused");
}

void QPLXUIViewController::presentViewController() {
    askRotationQuestions();
    // Needs a controller owned by a shared pointer, as the delegate's is. The weak pointer keeps
    // the pending call from prolonging the controller's life.
    const std::weak_ptr<QPLXUIViewController> controller = shared_from_this();
    if (const auto scheduler = iosApplication->getScheduler()) {
        // The zero delay hands the notification to the scheduler instead of sending it from inside
        // this call. Without a scheduler it is not sent at all.
        scheduler->callFunctionAfterDelay(
            [controller]() {
                // If the controller has gone by the time the call runs, nothing happens.
                if (const auto still = controller.lock()) {
                    still->notifyTouchLostFocus();
                }
            },
            0);
    }
}

void QPLXUIViewController::notifyTouchLostFocus() {
    iosApplication->notifyApplicationEvent(ApplicationEvent::TOUCH_FOCUS_LOST, SPObject());
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
