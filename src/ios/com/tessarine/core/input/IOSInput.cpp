/*
 * Turns the window system's touches and taps into notifications for the game's listeners. The four
 * touch phases share one path, which updates a record per touch, releases the records of finished
 * touches and then notifies once for the whole group. A set of platform touches remembers which of
 * them hold a record, so that a touch ending while input is disabled can still be cleaned up.
 * Touch layers are not kept here: those calls go to the application window, and do nothing without
 * one.
 */
#include "ios/com/tessarine/core/input/IOSInput.h"

#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::input::IOSInput)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

using ::com::tessarine::core::Point2D;
using ::com::tessarine::core::input::SPTouch;

namespace {

// Listeners are the game's code: what they throw must not reach the window system's event loop.
template <typename Notification>
void notifySafely(const char* what, Notification notification) {
    try {
        notification();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Exception notifying %s: %s", what, e.what());
    } catch (...) {
        QPLX_LOG_ERROR("Exception notifying %s: %s", what, "an exception of an unknown type");
    }
}

} // namespace

IOSInput::IOSInput() : enabled(true) {
}

IOSInput::~IOSInput() = default;

std::vector<std::string> IOSInput::getTouchLayerNames() {
    const std::shared_ptr<framework::QPLXTouchEventHandlingUIWindow> window =
        QPLXMultiplatformAndObjectiveCUtils::getApplicationWindow();
    return window ? window->getNamesOfTheViewsToPassTouchEventsTo() : std::vector<std::string>();
}

void IOSInput::enableTouchLayer(const std::string& name) {
    if (const auto window = QPLXMultiplatformAndObjectiveCUtils::getApplicationWindow()) {
        window->setPassTouchEventsToView(name, true);
    }
}

void IOSInput::disableTouchLayer(const std::string& name) {
    if (const auto window = QPLXMultiplatformAndObjectiveCUtils::getApplicationWindow()) {
        window->setPassTouchEventsToView(name, false);
    }
}

void IOSInput::touchesBegan(const std::vector<PlatformTouch>& touches) {
    handleTouches(BEGAN, touches);
}

void IOSInput::touchesMoved(const std::vector<PlatformTouch>& touches) {
    handleTouches(MOVED, touches);
}

void IOSInput::touchesEnded(const std::vector<PlatformTouch>& touches) {
    handleTouches(ENDED, touches);
}

void IOSInput::touchesCancelled(const std::vector<PlatformTouch>& touches) {
    handleTouches(CANCELLED, touches);
}

void IOSInput::handleTouches(Phase phase, const std::vector<PlatformTouch>& touches) {
    // A cancelled touch is as final as an ended one: both give up their record.
    const bool ending = phase == ENDED || phase == CANCELLED;
    if (!enabled) {
        if (ending) {
            for (const PlatformTouch& touch : touches) {
                // erase returns how many entries it removed, so only a touch that got a record
                // while input was enabled is released; one that began while disabled is passed
                // over.
                if (recorded.erase(touch.touch) > 0) {
                    releaseTouchForOriginalTouch(touch.touch);
                }
            }
        }
        return;
    }
    std::vector<SPTouch> records;
    for (const PlatformTouch& touch : touches) {
        const SPTouch record = getTouchForOriginalTouch(touch.touch);
        recorded.insert(touch.touch);
        record->update(touch.x, touch.y, touch.tapCount);
        // The list keeps its own pointer to the record, so listeners can still read a touch that
        // is released just below.
        records.push_back(record);
        if (ending) {
            // Released before the listeners are told, so a listener that throws cannot leave a
            // finished touch behind.
            recorded.erase(touch.touch);
            releaseTouchForOriginalTouch(touch.touch);
        }
    }
    // One notification carries the whole group: two fingers moving together give one move with two
    // records, not two moves.
    notifySafely("touch listeners", [this, phase, &records]() {
        switch (phase) {
        case BEGAN:
            notifyTouchListenersTouchStart(records);
            break;
        case MOVED:
            notifyTouchListenersTouchMove(records);
            break;
        case ENDED:
            notifyTouchListenersTouchEnd(records);
            break;
        case CANCELLED:
            notifyTouchListenersTouchCancel(records);
            break;
        }
    });
}

void IOSInput::handleSingleTap(const Point2D& position) {
    if (enabled) {
        notifySafely("gesture listeners", [this, &position]() { notifyGestureListenersSingleTap(position); });
    }
}

void IOSInput::handleDoubleTap(const Point2D& position) {
    if (enabled) {
        notifySafely("gesture listeners", [this, &position]() { notifyGestureListenersDoubleTap(position); });
    }
}

void IOSInput::setEnabled(bool enabled) {
    // Only the flag changes. Touches already down stay in recorded, and handleTouches releases
    // them when they end.
    this->enabled = enabled;
}

bool IOSInput::isEnabled() const {
    return enabled;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
