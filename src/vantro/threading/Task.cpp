/*
 * Runs a unit of work and lets other threads learn when it is over. execute calls run, then sets
 * the state under stateMutex and signals finishedCondition, on which waitUntilFinished sleeps;
 * areDependenciesFinished asks each dependency in turn through isFinished. The state and the
 * dependency list have separate mutexes, and no method here holds both at once.
 */
#include "vantro/threading/Task.h"

#include <chrono>
#include <exception>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "vantro/threading/Timeout.h"

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::NullPointerException;

namespace vantro {
namespace threading {

Task::Task() : state(STATE_CREATED), runsInThreadPool(1) {
}

Task::~Task() = default;

void Task::execute() {
    try {
        try {
            run();
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("Received exception while executing task named \"%s\". Error: %s", nameForLog(), e.what());
        } catch (...) {
            QPLX_LOG_ERROR("Received unknown exception while executing task named \"%s\"", nameForLog());
        }
    } catch (...) {
        // Only the log line itself can fail here (a name that throws, no memory left); the task is over all the
        // same, and its dependents must not wait for it forever.
    }
    {
        // Waiters test the state under this mutex, so a change without it could fall between a
        // waiter's test and its sleep, and the wake-up would be lost.
        std::lock_guard<std::mutex> lock(stateMutex);
        state = STATE_FINISHED;
    }
    finishedCondition.notify_all();
}

bool Task::areDependenciesFinished() const {
    // A copy, so that no task's lock is taken while this one's list is locked.
    std::vector<std::weak_ptr<Task>> current;
    {
        std::lock_guard<std::mutex> lock(dependenciesMutex);
        current = dependencies;
    }
    for (const std::weak_ptr<Task>& entry : current) {
        // The shared pointer keeps the dependency alive while it is asked; an expired entry gives
        // null and is passed over.
        const SPTask dependency = entry.lock();
        if (dependency && !dependency->isFinished()) {
            return false;
        }
    }
    return true;
}

bool Task::isFinished() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    return state == STATE_FINISHED;
}

bool Task::waitUntilFinished(float32 seconds) const {
    // Fixed once, so a spurious wake-up does not lengthen the wait. The predicate is tested before
    // sleeping, so a finished task answers at once.
    const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + timeout(seconds);
    std::unique_lock<std::mutex> lock(stateMutex);
    return finishedCondition.wait_until(lock, deadline, [this] { return state == STATE_FINISHED; });
}

void Task::addDependency(const SPTask& dependency) {
    if (!dependency) {
        QPLX_THROW(NullPointerException, "The given dependency cannot be null.");
    }
    if (dependency.get() == this) {
        QPLX_THROW(IllegalArgumentException, "A task cannot depend on itself.");
    }
    std::lock_guard<std::mutex> lock(dependenciesMutex);
    // Stored as a weak pointer, so the caller must keep the dependency owned elsewhere for it to
    // count.
    dependencies.push_back(dependency);
}

bool Task::getRunsInThreadPool() const {
    return runsInThreadPool.load() != 0;
}

void Task::setRunsInThreadPool(bool inThreadPool) {
    runsInThreadPool.store(inThreadPool ? 1 : 0);
}

// Gives "" for a null name, since printing a null pointer with %s is undefined.
const char* Task::nameForLog() const {
    const char* const text = name();
    return text != nullptr ? text : "";
}

} // namespace threading
} // namespace vantro
