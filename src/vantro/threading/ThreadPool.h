#ifndef VANTRO_THREADING_THREADPOOL_H
#define VANTRO_THREADING_THREADPOOL_H

#include <condition_variable>
#include <memory>
#include <mutex>

#include "com/tessarine/core/Types.h"
#include "vantro/threading/Task.h"
#include "vantro/threading/ThreadSafeQueue.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {
class Scheduler;
} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

namespace vantro {
namespace threading {

/*!
 @class ThreadPool
 A few worker threads that run tasks off the main thread. A task whose
 dependencies have not all finished waits in a separate queue, which is looked
 at again after every finished task (and while the workers are idle); a ready
 task runs on the first free worker, in the order tasks became ready, or, when
 it asks for it, on the main thread.

 The pool starts no threads itself: every worker is started through the
 application scheduler's background call, and main-thread tasks are posted to
 the main loop through the same scheduler. The application's scheduler must
 therefore exist when the pool is made.

 Destroying the pool stops the workers and waits until every one has left
 before it returns; the tasks still queued are dropped, and none of its tasks
 starts afterwards. A main thread that destroys the pool runs, while it
 waits, the calls that the workers' tasks wait for on the main thread, so
 the two never wait for each other.
*/
class ThreadPool {
public:
    /*!
     Starts workerCount workers (none below 1). Throws IllegalStateException
     when there is no application scheduler to start them with, and passes on a
     failure to start a worker after stopping those already started.
    */
    explicit ThreadPool(int32 workerCount);

    /*! Stops the workers, waits until they have left, and drops the tasks still queued. */
    ~ThreadPool();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /*!
     Admits task: it runs once its dependencies have finished. A ready task that
     asks for the main thread is posted there; it never runs inside this call.
     Adding a task twice runs it twice. Throws NullPointerException for an
     empty task. Any thread.
    */
    void addTask(const SPTask& task);

private:
    // Everything the workers and the posted main-thread calls use. They hold it by shared pointer, so that even a
    // pool destroyed from inside one of its own tasks never frees what that task's worker is still using.
    struct State {
        std::mutex mutex; // serialises addTask and processWaitingTasks
        ThreadSafeQueue<SPTask> waitingTasks;
        ThreadSafeQueue<SPTask> readyTasks;
        std::mutex workersMutex; // guards stopped and runningWorkers
        bool stopped = false;
        int32 runningWorkers = 0;
        std::condition_variable workersLeft;
        // Taken once from the application, so that workers never reach for an application that may be going away;
        // held weakly, because the application owns it.
        std::weak_ptr<com::tessarine::core::util::Scheduler> scheduler;
    };

    void startWorker();
    void stop();

    static void workerLoop(const std::shared_ptr<State>& state);
    static void runNextReadyTask(State& state);
    static void processWaitingTasks(const std::shared_ptr<State>& state);
    static void handToMainThread(const std::shared_ptr<State>& state, const SPTask& task);
    static void runTaskOnMainThread(const std::weak_ptr<State>& pool, const SPTask& task);
    static bool isStopped(State& state);

    const std::shared_ptr<State> state;
};

} // namespace threading
} // namespace vantro

#endif
