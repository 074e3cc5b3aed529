#include "com/tessarine/service/js/WebKitVirtualTimeline.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/DefaultTimer.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "platform/Clock.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using utils::JSUtilities;

namespace {

com::tessarine::core::util::SPTimer createFrameTimer() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    if (application) {
        const com::tessarine::core::util::SPTimer timer = application->createTimer();
        if (timer) {
            return timer;
        }
    }
    QPLX_LOG_ERROR_MODULE("JS", "No application timer for the virtual timeline: it measures on the system's clock");
    return std::make_shared<com::tessarine::core::util::DefaultTimer>();
}

} // namespace

WebKitVirtualTimeline::WebKitVirtualTimeline(JSContextRef context)
    : delta(0), lastId(0), paused(false), context(context), animationFrameCallback(nullptr),
      animationFrameName("__requestAnimationFrame"), timer(createFrameTimer()), now(0), takenUpInLastTick(0), clears(0),
      ticks(0) {
}

WebKitVirtualTimeline::~WebKitVirtualTimeline() = default;

int32 WebKitVirtualTimeline::addCallback(JSContextRef ctx, JSObjectRef function, int32 delayMs, bool repeat) {
    ++lastId;
    // 64 bits wide: the most negative delay must not wrap into a far future.
    const int64 due = now + static_cast<int64>(delayMs) - dueWithinMs;
    const auto callback = std::make_shared<VirtualTimelineCallback>(lastId, ctx, function, delayMs, repeat, due);
    callbacks.emplace(lastId, callback);
    schedule(callback);
    return lastId;
}

void WebKitVirtualTimeline::removeCallback(int32 id) {
    const auto found = callbacks.find(id);
    if (found != callbacks.end()) {
        waiting.erase(std::make_pair(found->second->due, id));
        callbacks.erase(found);
    }
}

void WebKitVirtualTimeline::schedule(const SPVirtualTimelineCallback& callback) {
    waiting.emplace(callback->due, callback->id);
}

void WebKitVirtualTimeline::setAnimationFrameCallback(JSContextRef, JSObjectRef function) {
    animationFrameCallback = function;
}

void WebKitVirtualTimeline::clearAnimationFrameCallback() {
    animationFrameCallback = nullptr;
}

void WebKitVirtualTimeline::postTask(const boost::function0<void>& task) {
    tasks.emplace_back(task, std::function<bool()>());
}

void WebKitVirtualTimeline::postTask(const boost::function0<void>& task, const std::function<bool()>& wanted) {
    tasks.emplace_back(task, wanted);
}

bool WebKitVirtualTimeline::takeWantedTask(boost::function0<void>& task) {
    while (!tasks.empty()) {
        std::pair<boost::function0<void>, std::function<bool()>> next = std::move(tasks.front());
        tasks.pop_front();
        bool wanted = true;
        try {
            wanted = !next.second || next.second();
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception running a timeline task: %s", failure.what());
            wanted = false;
        }
        if (wanted) {
            task = std::move(next.first);
            return true;
        }
    }
    return false;
}

void WebKitVirtualTimeline::postUntilDone(const std::function<bool()>& task) {
    untilDone.push_back(task);
}

void WebKitVirtualTimeline::runUntilDoneTasks() {
    if (untilDone.empty()) {
        return;
    }
    // Taken up before any runs: a task posted during the pass (by an event's handler) first runs in the next tick.
    std::vector<std::function<bool()>> due;
    due.swap(untilDone);
    const uint64 clearsBefore = clears;
    std::vector<std::function<bool()>> still;
    for (std::function<bool()>& task : due) {
        bool done = true;
        try {
            done = !task || task();
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception running a timeline task: %s", failure.what());
        } catch (...) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception running a timeline task: unknown");
        }
        // The context ended during the task: the rest belong to it and end with it.
        if (clears != clearsBefore) {
            return;
        }
        if (!done) {
            still.push_back(std::move(task));
        }
    }
    // Those still waiting go before the ones posted meanwhile.
    still.insert(still.end(), untilDone.begin(), untilDone.end());
    untilDone.swap(still);
}

void WebKitVirtualTimeline::pause() {
    paused = true;
}

void WebKitVirtualTimeline::resume() {
    paused = false;
}

bool WebKitVirtualTimeline::isPaused() const {
    return paused;
}

void WebKitVirtualTimeline::tick() {
    ++ticks;
    if (paused) {
        return;
    }
    timer->update();
    delta = measureDelta();
    runUntilDoneTasks();
    runAnimationFrame();
    runDueTimers();

    // One task per tick, so that a burst of native completions is spread over frames. It runs after the frame's
    // script: a picture the script asks for in this frame starts loading in it, and a file's read reaches the image
    // before the next frame's script gives it another src. A timeline the script paused keeps it waiting.
    boost::function0<void> task;
    if (!paused && takeWantedTask(task)) {
        try {
            if (task) {
                task();
            }
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception running a timeline task: %s", failure.what());
        }
    }
}

void WebKitVirtualTimeline::clear() {
    ++clears;
    tasks.clear();
    untilDone.clear();
    waiting.clear();
    callbacks.clear();
    // A tick after the context ended must not look for the frame's function in it.
    animationFrameCallback = nullptr;
}

int32 WebKitVirtualTimeline::measureDelta() {
    if (delta == 0) {
        return firstTickMs;
    }
    // Clamped while still 64 bits wide: a long stall must not wrap into the low band.
    const int64 elapsed = timer->getElapsedTime().getMilliseconds();
    return static_cast<int32>(std::min<int64>(maximumTickMs, std::max<int64>(minimumTickMs, elapsed)));
}

void WebKitVirtualTimeline::runAnimationFrame() {
    if (animationFrameCallback == nullptr) {
        return;
    }
    // Cleared before the call: a request made by the callback waits for the next tick.
    animationFrameCallback = nullptr;
    const JSValueRef stored =
        JSUtilities::getPropertyAsValue(context, JSContextGetGlobalObject(context), animationFrameName);
    if (stored == nullptr || !JSValueIsObject(context, stored) ||
        !JSObjectIsFunction(context, const_cast<JSObjectRef>(stored))) {
        QPLX_LOG_DEBUG_MODULE("JS", "The requested animation frame has no function any more");
        return;
    }
    const JSValueRef time = JSValueMakeNumber(context, animationFrameTimeMilliseconds());
    JSUtilities::CallJSFunction(context, const_cast<JSObjectRef>(stored), nullptr, 1, &time, "requestAnimationFrame");
}

float64 WebKitVirtualTimeline::animationFrameTimeMilliseconds() const {
    // Headless, the frame clock since the page began, as performance.now() reads it in this frame: engines time their
    // frames by this number, and a headless run must draw alike every time.
    if (platform::Clock::isVirtual()) {
        return static_cast<float64>(timer->getAccumulatedTime().getNanoseconds()) / 1e6;
    }
    return timer->getSystemTimeInSeconds() * 1000.0;
}

void WebKitVirtualTimeline::runDueTimers() {
    now += delta;
    // Taken up before any runs: a timer added or rescheduled during the pass waits for the next tick.
    std::vector<SPVirtualTimelineCallback> due;
    while (!waiting.empty() && waiting.begin()->first <= now) {
        due.push_back(callbacks.at(waiting.begin()->second));
        waiting.erase(waiting.begin());
    }
    takenUpInLastTick = due.size();
    // The timers due in one tick run in the order they were added, whenever each fell due.
    std::sort(due.begin(), due.end(),
              [](const SPVirtualTimelineCallback& a, const SPVirtualTimelineCallback& b) { return a->id < b->id; });
    for (const SPVirtualTimelineCallback& callback : due) {
        // A timer removed by an earlier callback of this pass is gone: it does not run.
        if (callbacks.count(callback->id) == 0) {
            continue;
        }
        if (callback->function->isAlive()) {
            JSUtilities::CallJSFunction(context, callback->function->getObject(), nullptr, 0, nullptr, "timer");
        }
        // The callback may have removed its own timer.
        if (callbacks.count(callback->id) == 0) {
            continue;
        }
        if (callback->repeat) {
            // The overshoot is dropped: no catch-up calls.
            callback->due = now + static_cast<int64>(callback->period) - dueWithinMs;
            schedule(callback);
        } else {
            callbacks.erase(callback->id);
        }
    }
}

uint64 WebKitVirtualTimeline::getTickCount() const {
    return ticks;
}

size_t WebKitVirtualTimeline::timersTakenUpInLastTick() const {
    return takenUpInLastTick;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
