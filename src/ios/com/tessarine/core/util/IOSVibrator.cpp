/*
 * Plays a stored pattern as a chain of delayed calls in which each step schedules at most one
 * successor. Starting a pattern clears the old one, copies the new entries and schedules a first
 * step without delay; each step then acts on the current entry and picks the wait before the next.
 * The mutex guards the pattern, the position in it and the pending call, and a generation number
 * ties each scheduled call to the pattern it was made for.
 */
#include "ios/com/tessarine/core/util/IOSVibrator.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "platform/GameControllerRumble.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSVibrator)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::framework::SPApplication;
using ::com::tessarine::core::util::SPScheduler;

IOSVibrator::IOSVibrator() : elapsed(0), patternIndex(0), generation(0), pendingStep(0) {
}

IOSVibrator::~IOSVibrator() {
    std::lock_guard<std::mutex> lock(mutex);
    clearPattern();
}

bool IOSVibrator::hasVibrator() {
    return ::platform::GameControllerRumble::isAvailable();
}

// The single entry has index 0, and even indexes vibrate.
void IOSVibrator::vibrate(uint64 milliseconds) {
    vibrate(&milliseconds, 1);
}

void IOSVibrator::vibrate(const uint64* pattern, uint32 count) {
    std::lock_guard<std::mutex> lock(mutex);
    clearPattern();
    if (pattern == nullptr && count > 0) {
        QPLX_LOG_ERROR("A vibration pattern of %u entries without the entries; nothing vibrates.", count);
        return;
    }
    if (count == 0) {
        return;
    }
    this->pattern.assign(pattern, pattern + count);
    scheduleStep(0);
}

void IOSVibrator::cancel() {
    std::lock_guard<std::mutex> lock(mutex);
    clearPattern();
}

void IOSVibrator::playSystemVibration() {
    if (!::platform::GameControllerRumble::rumble(SYSTEM_VIBRATION_MILLISECONDS)) {
        QPLX_LOG_DEBUG("System vibration (no game controller to rumble).");
    }
}

// Even entries vibrate and odd ones pause. An entry of 1000 at index 0 vibrates with elapsed going
// to 700, vibrates again with elapsed going to 1000, and 700 ms later finds elapsed at the
// duration and moves on, so the next entry starts after 1400 ms.
void IOSVibrator::vibrateStep(uint64 stepGeneration) {
    bool vibrateNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stepGeneration != generation) {
            return;
        }
        // This call is the pending one, so its id is forgotten before anything below can try to
        // cancel it.
        pendingStep = 0;
        if (patternIndex >= pattern.size()) {
            clearPattern();
            return;
        }
        const uint64 duration = pattern[patternIndex];
        if (patternIndex % 2 == 1) {
            // The index moves before the wait, so the step that ends the pause already finds the
            // next entry.
            ++patternIndex;
            scheduleStep(duration);
        } else if (elapsed < duration) {
            vibrateNow = true;
            // Never past the duration, so that no entry, however long, wraps the count around.
            elapsed = duration - elapsed > STEP_MILLISECONDS ? elapsed + STEP_MILLISECONDS : duration;
            scheduleStep(STEP_MILLISECONDS);
        } else {
            ++patternIndex;
            elapsed = 0;
            scheduleStep(0);
        }
    }
    // Outside the lock: the device may take its time.
    if (vibrateNow) {
        playSystemVibration();
    }
}

void IOSVibrator::clearPattern() {
    // Cancelling cannot stop a step that is already waiting for the mutex; the new number makes
    // that step return.
    ++generation;
    if (pendingStep != 0) {
        const SPScheduler scheduler = pendingStepScheduler.lock();
        if (scheduler) {
            scheduler->cancelFunctionCallAfterDelay(pendingStep);
        }
        pendingStep = 0;
    }
    pendingStepScheduler.reset();
    pattern.clear();
    patternIndex = 0;
    elapsed = 0;
}

void IOSVibrator::scheduleStep(uint64 delay) {
    const SPApplication application = Application::getInstance();
    const SPScheduler scheduler = application ? application->getScheduler() : SPScheduler();
    if (!scheduler) {
        QPLX_LOG_ERROR("There is no scheduler to play the vibration pattern on; it stops.");
        clearPattern();
        return;
    }
    const uint64 stepGeneration = generation;
    pendingStep = scheduler->callFunctionAfterDelay([this, stepGeneration]() { vibrateStep(stepGeneration); }, delay);
    pendingStepScheduler = scheduler;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
