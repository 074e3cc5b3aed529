// The run-time side of JavaScriptServiceJSCore: the frame, application
// events, touches and taps, and the question whether the application may
// finish. Every entry called by the frame clock or the input catches what is
// thrown, so that one faulty page handler never stops frames or input.

#include <exception>

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ApplicationEvent.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/gui/MessageBoxEvent.h"
#include "com/tessarine/core/input/GestureEvent.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/core/input/TouchEvent.h"
#include "com/tessarine/core/util/Time.h"
#include "com/tessarine/service/js/JavaScriptServiceJSCore.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::framework::ApplicationEvent;
using com::tessarine::core::framework::SPApplicationEvent;
using com::tessarine::core::input::SPTouch;
using com::tessarine::core::input::Touch;
using utils::JSUtilities;

namespace {
// The name under which the debug overlay shows the frame rate.
const char* const FPS_KEY = "fps";
} // namespace

void JavaScriptServiceJSCore::applicationLaunched(const SPApplicationEvent&) {
    // The renderer may be missing; launch then skips sizing it but still sets up the extensions.
    const SPWebKitSceneRenderer renderer = context->getSceneRenderer();
    if (renderer) {
        renderer->init(static_cast<int32>(application->getWidthInPixels()),
                       static_cast<int32>(application->getHeightInPixels()));
    }
    exposeApplicationExtension();
    // These are the extensions collected through the "extension" attribute. They and the
    // application extension are handed over before the single injectExtensions call below, so one
    // added after that call is not covered by it.
    for (const SPJavaScriptExtension& extension : extensions) {
        addJavaScriptExtension(extension);
    }
    context->injectExtensions();
}

void JavaScriptServiceJSCore::applicationFinished(const SPApplicationEvent&) {}

void JavaScriptServiceJSCore::applicationDeactivating(const SPApplicationEvent&) {}

void JavaScriptServiceJSCore::applicationSuspended(const SPApplicationEvent&) {}

void JavaScriptServiceJSCore::applicationActivatingFromSuspension(const SPApplicationEvent&) {}

void JavaScriptServiceJSCore::applicationActivated(const SPApplicationEvent&) {}

// A frame passes three stages: the gate on a running game, the drawing, and the figure for the
// debug service. The timer is touched just when a debug service is set, so a normal frame pays
// nothing for measuring.
void JavaScriptServiceJSCore::applicationTick(const SPApplicationEvent&) {
    try {
        if (!gameRunning || !hasSceneRenderer()) {
            return;
        }
        // With another debugType this update is skipped, so the timer runs on from the update that
        // closed the previous frame. If frames come 16 ms apart and drawing takes 4 ms, type 0
        // measures about 4 ms and any other type about 16 ms.
        if (debugService && debugType == 0) {
            // From here the timer measures the drawing alone.
            frameTimer->update();
        }
        context->getSceneRenderer()->renderScene();
        if (!debugService) {
            return;
        }
        // Closes the measurement, and has to come before reportFrameRate, which reads the elapsed
        // time from this timer.
        frameTimer->update();
        reportFrameRate();
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception in render tick: %s", exception.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception in render tick: Unknown");
    }
}

// Uses debugService without a check, so it may be called only when one is set, as applicationTick
// ensures.
void JavaScriptServiceJSCore::reportFrameRate() {
    const int64 appMilliseconds = application->getElapsedTime().getMilliseconds();
    const int64 measuredMilliseconds = frameTimer->getElapsedTime().getMilliseconds();
    std::string figure;
    // Negative times are raised to 0 before the cast, since -1 as a uint64 would become
    // 18446744073709551615 and ruin the average. addFrame answers true when a figure is due and
    // has been written to the string; on other frames nothing is sent.
    if (frameRate.addFrame(static_cast<uint64>(appMilliseconds > 0 ? appMilliseconds : 0),
                           static_cast<uint64>(measuredMilliseconds > 0 ? measuredMilliseconds : 0), debugType != 0,
                           figure)) {
        debugService->setValue(FPS_KEY, com::tessarine::core::String::New(figure));
    }
}

bool JavaScriptServiceJSCore::hasSceneRenderer() const {
    // The null test comes first because events, touches and taps share this check and may arrive
    // before init has set context.
    return context != nullptr && context->getSceneRenderer();
}

// Reads context without a null test, so callers must have passed hasSceneRenderer first, as
// applicationEvent does.
void JavaScriptServiceJSCore::tellWindow(const char* type) {
    if (!context->getVirtualTimeline() || !gameRunning) {
        return;
    }
    const SPWebKitNode window = context->getWindowNode();
    if (window) {
        window->dispatchEvent(type);
    }
}

// Size cases resize the renderer before telling the page, so that its handlers run against the new
// size.
void JavaScriptServiceJSCore::applicationEvent(const SPApplicationEvent& event) {
    if (!hasSceneRenderer() || !event) {
        return;
    }
    const SPWebKitSceneRenderer renderer = context->getSceneRenderer();
    const int32 width = static_cast<int32>(application->getWidthInPixels());
    const int32 height = static_cast<int32>(application->getHeightInPixels());
    switch (event->getType()) {
    case ApplicationEvent::ORIENTATION_CHANGED:
        renderer->resize(width, height);
        tellWindow("orientationchange");
        break;
    case ApplicationEvent::VIEW_RESIZED: {
        // Must be worked out before resize, after which the renderer would already have the new
        // size. Going from 1024 by 768 to 768 by 1024 sends "resize" and then "orientationchange";
        // a layout at an unchanged size sends "resize" alone.
        const bool changed = width != renderer->getWidth() || height != renderer->getHeight();
        renderer->resize(width, height);
        tellWindow("resize");
        if (changed) {
            tellWindow("orientationchange");
        }
        break;
    }
    case ApplicationEvent::MEMORY_WARNING:
        QPLX_LOG_WARNING_MODULE("JS", "Received memory warning");
        // A renderer can exist without a global script context, and JSGarbageCollect needs a real
        // one.
        if (context->getGlobalContext() != nullptr) {
            JSGarbageCollect(context->getGlobalContext());
        }
        break;
    case ApplicationEvent::TOUCH_FOCUS_LOST:
        context->forgetActiveTouches();
        break;
    default:
        break;
    }
}

// Shared path of the four touch phases; dispatch is the WebKitContext member that handles the
// phase. phase names it in the log for standard exceptions, while unknownText is the complete log
// line for anything else thrown.
void JavaScriptServiceJSCore::deliverTouches(const com::tessarine::core::input::SPTouchEvent& event,
                                             TouchDispatch dispatch, const char* phase, const char* unknownText) {
    try {
        // Copies: the page converts positions in place, and the input's own touches must keep theirs.
        std::vector<SPTouch> touches;
        for (const SPTouch& touch : event->getTouches()) {
            touches.push_back(std::make_shared<Touch>(*touch));
        }
        // The copies are handed over as a local vector, which ends with this call; the touches
        // themselves live on if the page side keeps their shared pointers.
        if (hasSceneRenderer()) {
            (context->*dispatch)(touches);
        }
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception on %s: %s", phase, exception.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "%s", unknownText);
    }
}

void JavaScriptServiceJSCore::touchesBegan(const com::tessarine::core::input::SPTouchEvent& event) {
    deliverTouches(event, &WebKitContext::dispatchTouchStart, "touchesBegan",
                   "Native Exception on touchesBegan: Unknown");
}

void JavaScriptServiceJSCore::touchesMoved(const com::tessarine::core::input::SPTouchEvent& event) {
    deliverTouches(event, &WebKitContext::dispatchTouchMove, "touchesMoved",
                   "Native Exceptionon touchesMoved: Unknown");
}

void JavaScriptServiceJSCore::touchesEnded(const com::tessarine::core::input::SPTouchEvent& event) {
    deliverTouches(event, &WebKitContext::dispatchTouchEnd, "touchesEnded",
                   "Native Exceptionon touchesEnded: Unknown");
}

void JavaScriptServiceJSCore::touchesCancelled(const com::tessarine::core::input::SPTouchEvent& event) {
    deliverTouches(event, &WebKitContext::dispatchTouchCancel, "touchesCancelled",
                   "Native Exceptionon touchesCancelled: Unknown");
}

// Both kinds of tap end here and share the same log texts, so a failing double tap is also logged
// as "click".
void JavaScriptServiceJSCore::deliverTap(const com::tessarine::core::input::SPGestureEvent& event, bool doubleTap) {
    try {
        if (!hasSceneRenderer()) {
            return;
        }
        if (doubleTap) {
            context->dispatchDoubleClick(event->getPosition());
        } else {
            context->dispatchClick(event->getPosition());
        }
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exception on click: %s", exception.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "Native Exceptionon click: Unknown");
    }
}

void JavaScriptServiceJSCore::onSingleTap(const com::tessarine::core::input::SPGestureEvent& event) {
    deliverTap(event, false);
}

void JavaScriptServiceJSCore::onDoubleTap(const com::tessarine::core::input::SPGestureEvent& event) {
    deliverTap(event, true);
}

// The page's handler decides alone if it exists; the exit box is the fallback for a page without
// one or when there is no script context. context is used unchecked, so init must have run.
bool JavaScriptServiceJSCore::shouldAppFinish() {
    const JSGlobalContextRef ctx = context->getGlobalContext();
    if (ctx != nullptr) {
        const JSValueRef handler = JSUtilities::getPropertyAsValue(ctx, context->getGlobalObject(), "onqplxappfinish");
        if (handler != nullptr && !JSValueIsUndefined(ctx, handler) && !JSValueIsNull(ctx, handler)) {
            // A handler that is no function throws when called: that is logged and the answer is true.
            const JSObjectRef function = JSValueToObject(ctx, handler, nullptr);
            const JSValueRef result =
                function != nullptr
                    ? JSUtilities::CallJSFunction(ctx, function, nullptr, 0, nullptr, "onqplxappfinish")
                    : nullptr;
            // No result, undefined and null all count as consent, which includes a call that
            // failed. Other values follow script truthiness: false, 0 and an empty string keep the
            // application open, while the string "no" lets it finish.
            if (result != nullptr && !JSValueIsUndefined(ctx, result) && !JSValueIsNull(ctx, result)) {
                return JSValueToBoolean(ctx, result);
            }
            return true;
        }
    }
    // Paired with the resume in messageBoxButtonPressed: the game stands still while the question
    // is open.
    context->pause();
    // The member keeps the box alive after this method returns, until a button has been pressed.
    exitBox = application->getGUICreator()->createMessageBox(
        "Exit", "Are you sure you want to exit?", getSPThis<com::tessarine::core::gui::MessageBoxListener>(),
        com::tessarine::core::gui::MessageBox::TWO_BUTTONS, "Yes", "No", "Cancel");
    exitBox->show();
    // False means not now: the answer comes later through messageBoxButtonPressed, which ends the
    // application itself if the user agrees.
    return false;
}

void JavaScriptServiceJSCore::messageBoxButtonPressed(const com::tessarine::core::gui::SPMessageBoxEvent& event) {
    // A missing event is treated like "No", so the game resumes rather than staying paused or
    // ending by accident.
    if (event && event->getButtonIndex() == 0) {
        // Finishes without resuming the game first, and does not go through shouldAppFinish again
        // here.
        application->forceToFinish();
    } else {
        context->resume();
    }
    // Released on both paths, so the next question builds a new box.
    exitBox.reset();
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
