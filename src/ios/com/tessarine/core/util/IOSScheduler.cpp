#include "ios/com/tessarine/core/util/IOSScheduler.h"

#include <atomic>
#include <exception>
#include <future>
#include <limits>
#include <thread>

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

} // namespace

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

IOSScheduler::IOSScheduler() : loop(platform::MainLoop::getMain()), pending(std::make_shared<PendingCalls>()) {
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
    return id;
}

void IOSScheduler::callFunctionOnMainThread(const Call& call) {
    if (loop.isLoopThread()) {
        callGuarded(call);
        return;
    }
    std::promise<void> done;
    loop.post([&call, &done]() {
        callGuarded(call);
        done.set_value();
    });
    done.get_future().wait();
}

void IOSScheduler::callFunctionInBackground(const Call& call, bool, const std::string&) {
    std::thread([call]() { callGuarded(call); }).detach();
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
