#include "ios/com/tessarine/core/util/IOSScheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <thread>

#include <boost/core/demangle.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSScheduler)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// Task ids are unique in the process, whichever scheduler hands them out.
std::atomic<uint64> lastTaskId(0);

int64 millisecondsToNanoseconds(uint64 milliseconds) {
    const uint64 limit = static_cast<uint64>(std::numeric_limits<int64>::max()) / 1000000;
    return milliseconds > limit ? std::numeric_limits<int64>::max() : static_cast<int64>(milliseconds * 1000000);
}

// How often a waiting thread looks again at what it cannot be woken for: a main loop that finished, a main-thread
// call that came in while it waited.
const std::chrono::milliseconds lookAgainEvery(5);

// The name a log line gives a call: the type of the function it holds.
std::string nameOf(const IOSScheduler::Call& call) {
    return call.empty() ? std::string("<empty>") : boost::core::demangle(call.target_type().name());
}

} // namespace

// The calls that other threads wait for on the main thread, in the order they came.
struct IOSScheduler::MainThreadCalls {
    struct Waiting {
        Call call;
        bool done = false;
    };

    std::mutex mutex;
    std::condition_variable ran;
    std::deque<std::shared_ptr<Waiting>> queue;

    // Runs every call in the queue, the ones added meanwhile too. Main thread only.
    bool runAll() {
        bool any = false;
        for (;;) {
            std::shared_ptr<Waiting> next;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queue.empty()) {
                    return any;
                }
                next = queue.front();
                queue.pop_front();
            }
            callGuarded(next->call);
            any = true;
            std::lock_guard<std::mutex> lock(mutex);
            next->done = true;
            ran.notify_all();
        }
    }

    // Takes waiting out of the queue, if it is still there (not yet run, not running).
    bool withdraw(const std::shared_ptr<Waiting>& waiting) {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (*it == waiting) {
                queue.erase(it);
                return true;
            }
        }
        return false;
    }
};

// The background threads still running, and whether new ones are still taken.
struct IOSScheduler::BackgroundCalls {
    std::mutex mutex;
    std::condition_variable left;
    int32 running = 0;
    bool ended = false;

    void leave() {
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        left.notify_all();
    }
};

struct IOSScheduler::PendingCalls {
    struct Entry {
        Call call;
        platform::MainLoop::TimerId timer;
    };

    std::mutex mutex;
    std::map<uint64, Entry> entries;

    // The timer of a delayed call: runs it unless it was withdrawn first.
    void run(uint64 id) {
        Call call;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const std::map<uint64, Entry>::iterator found = entries.find(id);
            if (found == entries.end()) {
                return;
            }
            call = found->second.call;
            entries.erase(found);
        }
        callGuarded(call);
    }
};

IOSScheduler::IOSScheduler() : IOSScheduler(platform::MainLoop::getMain()) {
}

IOSScheduler::IOSScheduler(platform::MainLoop& loop)
    : loop(loop), pending(std::make_shared<PendingCalls>()), mainThreadCalls(std::make_shared<MainThreadCalls>()),
      backgroundCalls(std::make_shared<BackgroundCalls>()) {
}

IOSScheduler::~IOSScheduler() {
    std::lock_guard<std::mutex> lock(pending->mutex);
    for (const auto& entry : pending->entries) {
        loop.cancelTimer(entry.second.timer);
    }
    pending->entries.clear();
}

uint64 IOSScheduler::callFunctionAfterDelay(const Call& call, uint64 delay) {
    const uint64 id = ++lastTaskId;
    const std::shared_ptr<PendingCalls> calls = pending;
    // The table entry exists before the timer, so the timer always finds it (unless it was cancelled).
    std::lock_guard<std::mutex> lock(pending->mutex);
    PendingCalls::Entry& entry = pending->entries[id];
    entry.call = call;
    entry.timer = loop.addTimer(millisecondsToNanoseconds(delay), [calls, id]() { calls->run(id); });
    if (entry.timer == 0) {
        pending->entries.erase(id);
        QPLX_LOG_WARNING("The main loop has finished: the delayed call %s will not run.", nameOf(call));
    }
    return id;
}

void IOSScheduler::callFunctionOnMainThread(const Call& call) {
    if (loop.isLoopThread()) {
        callGuarded(call);
        return;
    }
    const std::shared_ptr<MainThreadCalls> calls = mainThreadCalls;
    const auto waiting = std::make_shared<MainThreadCalls::Waiting>();
    waiting->call = call;
    std::unique_lock<std::mutex> lock(calls->mutex);
    calls->queue.push_back(waiting);
    // Posted under the lock, so that a loop finishing meanwhile is seen below with the call still queued.
    bool posted = loop.post([calls]() { calls->runAll(); });
    while (posted && !waiting->done) {
        if (calls->ran.wait_for(lock, lookAgainEvery, [&waiting] { return waiting->done; })) {
            return;
        }
        // A finished loop runs nothing more; a call already taken off the queue is running and is waited for.
        posted = !(loop.isFinished() && calls->withdraw(waiting));
    }
    if (!posted) {
        calls->withdraw(waiting);
        lock.unlock();
        QPLX_LOG_WARNING("The main loop has finished: the call %s did not run on the main thread.", nameOf(call));
    }
}

void IOSScheduler::callFunctionInBackground(const Call& call, bool, const std::string&) {
    const std::shared_ptr<BackgroundCalls> calls = backgroundCalls;
    {
        std::lock_guard<std::mutex> lock(calls->mutex);
        if (calls->ended) {
            QPLX_LOG_WARNING("The application has ended: the background call %s was refused.", nameOf(call));
            return;
        }
        ++calls->running;
    }
    try {
        std::thread([calls, task = call]() mutable {
            callGuarded(task);
            // What the call holds goes before it is counted out: the application's end may be waiting for it.
            task.clear();
            calls->leave();
        }).detach();
    } catch (...) {
        calls->leave();
        throw;
    }
}

bool IOSScheduler::runCallsWaitingForMainThread() {
    return loop.isLoopThread() && mainThreadCalls->runAll();
}

bool IOSScheduler::endBackgroundCalls(int64 timeoutMilliseconds) {
    const std::shared_ptr<BackgroundCalls> calls = backgroundCalls;
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64>(timeoutMilliseconds, 0));
    std::unique_lock<std::mutex> lock(calls->mutex);
    calls->ended = true;
    while (calls->running > 0) {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            QPLX_LOG_ERROR("The application ended with %d background calls still running.", calls->running);
            return false;
        }
        calls->left.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now, lookAgainEvery));
        // A background call may be waiting for this very thread.
        lock.unlock();
        runCallsWaitingForMainThread();
        lock.lock();
    }
    return true;
}

bool IOSScheduler::cancelFunctionCallAfterDelay(uint64 id) {
    if (id == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(pending->mutex);
    const std::map<uint64, PendingCalls::Entry>::iterator found = pending->entries.find(id);
    if (found == pending->entries.end()) {
        QPLX_LOG_WARNING("trying to remove task id: %lld and did not exist.", static_cast<int64>(id));
        return false;
    }
    loop.cancelTimer(found->second.timer);
    pending->entries.erase(found);
    return true;
}

void IOSScheduler::callGuarded(const Call& call) {
    try {
        call();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Exception calling function from scheduler: %s", e.what());
    } catch (...) {
        QPLX_LOG_ERROR("Exception calling function from scheduler: %s", "an exception of an unknown type");
    }
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
