#include "vantro/threading/ThreadPool.h"

#include <chrono>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/TraceLog.h"

using com::tessarine::core::IllegalStateException;
using com::tessarine::core::NullPointerException;
using com::tessarine::core::framework::Application;
using com::tessarine::core::framework::SPApplication;
using com::tessarine::core::util::SPScheduler;
using com::tessarine::core::util::TraceLog;

namespace vantro {
namespace threading {

namespace {

// The pool whose worker the calling thread is, if any: a pool destroyed from inside one of its own tasks must not
// wait for the very worker that destroys it.
thread_local const void* currentWorkerPool = nullptr;

// An idle worker looks for work this often, and notices a stop no later.
const float32 idleWaitSeconds = 0.01f;

// A stopping thread looks this often for main-thread calls that its workers wait for.
const std::chrono::milliseconds mainThreadCallsLookedAtEvery(5);

} // namespace

ThreadPool::ThreadPool(int32 workerCount) : state(std::make_shared<State>()) {
    const SPApplication application = Application::getInstance();
    const SPScheduler scheduler = application ? application->getScheduler() : SPScheduler();
    if (!scheduler) {
        QPLX_THROW(IllegalStateException, "There is no application scheduler to run the thread pool on.");
    }
    state->scheduler = scheduler;
    try {
        for (int32 i = 0; i < workerCount; ++i) {
            startWorker();
        }
    } catch (...) {
        // No destructor runs for a pool that failed to construct, so the workers already started are stopped here.
        stop();
        throw;
    }
}

ThreadPool::~ThreadPool() {
    stop();
}

void ThreadPool::addTask(const SPTask& task) {
    if (!task) {
        QPLX_THROW(NullPointerException, "The given task cannot be null.");
    }
    bool toMainThread = false;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (!task->areDependenciesFinished()) {
            state->waitingTasks.push(task);
        } else if (task->getRunsInThreadPool()) {
            state->readyTasks.push(task);
        } else {
            toMainThread = true;
        }
    }
    if (toMainThread) {
        handToMainThread(state, task);
    }
}

void ThreadPool::startWorker() {
    const SPScheduler scheduler = state->scheduler.lock();
    if (!scheduler) {
        QPLX_THROW(IllegalStateException, "There is no application scheduler to run the thread pool on.");
    }
    // Counted before its thread exists, so that a stop can never miss a worker that has not started yet.
    {
        std::lock_guard<std::mutex> lock(state->workersMutex);
        ++state->runningWorkers;
    }
    try {
        const std::shared_ptr<State> shared = state;
        scheduler->callFunctionInBackground([shared]() { workerLoop(shared); }, true, std::string());
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(state->workersMutex);
            --state->runningWorkers;
        }
        state->workersLeft.notify_all();
        throw;
    }
}

void ThreadPool::stop() {
    const int32 destroyingWorker = currentWorkerPool == state.get() ? 1 : 0;
    const SPScheduler scheduler = state->scheduler.lock();
    {
        std::unique_lock<std::mutex> lock(state->workersMutex);
        state->stopped = true;
        const auto allLeft = [this, destroyingWorker] { return state->runningWorkers <= destroyingWorker; };
        while (!state->workersLeft.wait_for(lock, mainThreadCallsLookedAtEvery, allLeft)) {
            // A worker's task may be waiting for the main thread, which may be this one: its call runs here.
            if (scheduler) {
                lock.unlock();
                scheduler->runCallsWaitingForMainThread();
                lock.lock();
            }
        }
    }
    // The queued tasks go now, on this thread, rather than with whichever worker lets go of the state last.
    SPTask task;
    while (state->readyTasks.pop(&task)) {
        task.reset();
    }
    while (state->waitingTasks.pop(&task)) {
        task.reset();
    }
}

void ThreadPool::workerLoop(const std::shared_ptr<State>& state) {
    // However the loop ends, the worker is counted out, or a stop would wait for it forever.
    struct Leaving {
        State& state;
        ~Leaving() {
            currentWorkerPool = nullptr;
            {
                std::lock_guard<std::mutex> lock(state.workersMutex);
                --state.runningWorkers;
            }
            state.workersLeft.notify_all();
        }
    } leaving{*state};
    currentWorkerPool = state.get();
    for (;;) {
        runNextReadyTask(*state);
        if (isStopped(*state)) {
            break;
        }
        // After a task, and also after an idle wait: a dependency may have finished elsewhere or been destroyed
        // without any task of this pool finishing, and its dependents must not wait for that forever.
        processWaitingTasks(state);
    }
}

void ThreadPool::runNextReadyTask(State& state) {
    SPTask task;
    if (!state.readyTasks.timed_blocking_pop(idleWaitSeconds, &task)) {
        return;
    }
    if (TraceLog::enabled) {
        TraceLog::addEvent('B', "Threadpool task");
    }
    task->execute();
    if (TraceLog::enabled) {
        TraceLog::addEvent('E', "Threadpool task");
    }
    // The task is released here, before the worker looks at the pool again: if it held the pool's last owner, the
    // pool is destroyed now and this worker finds it stopped.
}

void ThreadPool::processWaitingTasks(const std::shared_ptr<State>& state) {
    std::vector<SPTask> forMainThread;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        std::vector<SPTask> stillWaiting;
        SPTask task;
        while (state->waitingTasks.pop(&task)) {
            if (!task->areDependenciesFinished()) {
                stillWaiting.push_back(task);
            } else if (task->getRunsInThreadPool()) {
                state->readyTasks.push(task);
            } else {
                forMainThread.push_back(task);
            }
        }
        for (const SPTask& waiting : stillWaiting) {
            state->waitingTasks.push(waiting);
        }
    }
    // Handed over only after the pool's lock is released: the main thread takes that lock too.
    for (const SPTask& task : forMainThread) {
        handToMainThread(state, task);
    }
}

void ThreadPool::handToMainThread(const std::shared_ptr<State>& state, const SPTask& task) {
    const SPScheduler scheduler = state->scheduler.lock();
    if (!scheduler) {
        // The scheduler went with the application: there is no main loop left to run the task on.
        return;
    }
    // Posted, never waited for: a worker that waited for the main thread would lock it out of a pool that the main
    // thread is destroying. The call holds the pool weakly, so a pool destroyed meanwhile drops the task.
    const std::weak_ptr<State> pool = state;
    scheduler->callFunctionAfterDelay([pool, task]() { runTaskOnMainThread(pool, task); }, 0);
}

void ThreadPool::runTaskOnMainThread(const std::weak_ptr<State>& pool, const SPTask& task) {
    const std::shared_ptr<State> state = pool.lock();
    if (!state || isStopped(*state)) {
        return;
    }
    task->execute();
    processWaitingTasks(state);
}

bool ThreadPool::isStopped(State& state) {
    std::lock_guard<std::mutex> lock(state.workersMutex);
    return state.stopped;
}

} // namespace threading
} // namespace vantro
