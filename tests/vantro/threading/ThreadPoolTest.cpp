/*
 * Runs a real pool against a published test application and checks where, when and in what order
 * its tasks run. Worker tasks are awaited with waitUntilFinished(), while tasks meant for the main
 * thread need the test to pump the main loop, because the test's thread is the main thread. Gates
 * hold a task at a known point, and weak pointers show when the pool has let a task go. The later
 * tests destroy the pool with work running, waiting or posted; what a running task refers to must
 * outlive that destruction.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/TraceLog.h"
#include "platform/MainLoop.h"
#include "support/ExceptionAssertions.h"
#include "support/TestApplication.h"
#include "vantro/threading/FunctionTask.h"
#include "vantro/threading/ThreadPool.h"

using com::tessarine::core::IllegalStateException;
using com::tessarine::core::NullPointerException;
using com::tessarine::core::framework::Application;
using com::tessarine::core::util::TraceLog;
using platform::MainLoop;
using vantro::threading::createFunctionTask;
using vantro::threading::SPTask;
using vantro::threading::Task;
using vantro::threading::ThreadPool;

namespace {

// Generous: a wait only reaches it when something is broken.
const float32 longWait = 10.0f;
// The same ten seconds as longWait, in the unit that runUntil() takes; change the two together.
const int64 longWaitNanoseconds = 10000000000LL;

// A one-way gate that threads wait at until it opens.
class Gate {
public:
    // Notifies under the lock: a waiter may destroy the gate as soon as it sees it open.
    void open() {
        std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        condition.notify_all();
    }

    bool wait() {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers spurious wakeups and a gate that was opened before anyone waited.
        // The result is false only if the gate is still shut after ten seconds, so a broken test
        // fails instead of hanging.
        return condition.wait_for(lock, std::chrono::seconds(10), [this] { return opened; });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool opened = false;
};

// The ids of the threads that ran something.
class ThreadRecord {
public:
    void add() {
        std::lock_guard<std::mutex> lock(mutex);
        ids.insert(std::this_thread::get_id());
    }

    std::set<std::thread::id> get() {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the caller can examine it while other threads go
        // on adding.
        return ids;
    }

private:
    std::mutex mutex;
    std::set<std::thread::id> ids;
};

// Hands back the same task, so that creation can be wrapped in this call. Use it before addTask(),
// so that the pool sees the choice on admission.
SPTask onMainThread(const SPTask& task) {
    task->setRunsInThreadPool(false);
    return task;
}

// Runs the loop on the calling thread while it waits, as that loop is what carries out main-thread
// tasks. False means the time ran out.
bool pumpUntilFinished(const SPTask& task) {
    return MainLoop::getMain().runUntil([&] { return task->isFinished(); }, longWaitNanoseconds);
}

class ThreadPoolTest : public ::testing::Test {
protected:
    // The application owns the pool. The returned reference dangles once app->threadPool is reset
    // or replaced, so tests that reset it do not use the reference afterwards.
    ThreadPool& makePool(int32 workers) {
        // As the application's initialisation makes it.
        app->threadPool = std::make_shared<ThreadPool>(workers);
        return *app->threadPool;
    }

    testsupport::PublishedApplication app;
};

TEST_F(ThreadPoolTest, HundredTasksRunOnTheWorkersAfterTheirDependencies) {
    ThreadPool& pool = makePool(3);
    Gate rootMayFinish;
    ThreadRecord threads;
    std::atomic<int> runs(0);
    std::atomic<int> ranBeforeTheirDependency(0);

    // A tree: every task depends on its parent, and the root holds them all back until every task is in.
    std::vector<SPTask> tasks;
    tasks.push_back(createFunctionTask("Root", [&] {
        threads.add();
        ++runs;
        // Occupies one worker until all hundred tasks are in the pool, so no dependent can become
        // ready while tasks are still being added.
        rootMayFinish.wait();
    }));
    for (int i = 1; i < 100; ++i) {
        // The parent of task i is (i - 1) / 2: tasks 1 and 2 hang on 0, task 99 on 49. The raw
        // pointer stays valid when the vector grows, since only the shared pointers move, and the
        // vector keeps the parents alive.
        Task* const parent = tasks[(i - 1) / 2].get();
        tasks.push_back(createFunctionTask("Task " + std::to_string(i), [&, parent] {
            threads.add();
            ++runs;
            if (!parent->isFinished()) {
                ++ranBeforeTheirDependency;
            }
        }));
        tasks.back()->addDependency(tasks[(i - 1) / 2]);
    }
    // Dependents first, so that some are admitted before their dependency is.
    for (int i = 99; i >= 0; --i) {
        pool.addTask(tasks[i]);
    }
    rootMayFinish.open();
    for (const SPTask& task : tasks) {
        ASSERT_TRUE(task->waitUntilFinished(longWait)) << task->name();
    }

    EXPECT_EQ(100, runs.load());
    EXPECT_EQ(0, ranBeforeTheirDependency.load());
    const std::set<std::thread::id> ids = threads.get();
    // The set holds distinct ids, so three workers give at most three. Fewer is fine, as a worker
    // may happen to get no task.
    EXPECT_LE(ids.size(), 3u);
    EXPECT_EQ(0u, ids.count(std::this_thread::get_id()));
}

TEST_F(ThreadPoolTest, AThrowingTaskIsLoggedAndThePoolGoesOn) {
    ThreadPool& pool = makePool(3);
    std::atomic<bool> dependentRan(false);
    std::atomic<bool> laterRan(false);
    const SPTask thrower = createFunctionTask("Thrower", [] { throw std::runtime_error("x"); });
    const SPTask intThrower = createFunctionTask("IntThrower", [] { throw 7; });
    const SPTask dependent = createFunctionTask("Dependent", [&] { dependentRan = true; });
    // A task that threw still counts as finished, so the dependent must run after both failures
    // instead of waiting forever.
    dependent->addDependency(thrower);
    dependent->addDependency(intThrower);

    ::testing::internal::CaptureStdout();
    pool.addTask(dependent);
    pool.addTask(thrower);
    pool.addTask(intThrower);
    // The result is kept and asserted only after the capture has ended, because a failing ASSERT
    // returns from the test at once and would leave stdout captured.
    const bool finished = dependent->waitUntilFinished(longWait);
    const std::string written = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(finished);

    const std::string start = "QPLX_LOG_ERROR: [QPLX] Invoked in vantro::threading::Task::execute line ";
    EXPECT_NE(std::string::npos, written.find(start)) << written;
    EXPECT_NE(std::string::npos,
              written.find(": Received exception while executing task named \"Thrower\". Error: x\n"))
        << written;
    EXPECT_NE(std::string::npos,
              written.find(": Received unknown exception while executing task named \"IntThrower\"\n"))
        << written;
    EXPECT_TRUE(thrower->isFinished());
    EXPECT_TRUE(intThrower->isFinished());
    EXPECT_TRUE(dependentRan);

    // Added after both failures, this shows that the pool still accepts and runs work once tasks
    // have thrown.
    const SPTask later = createFunctionTask("Later", [&] { laterRan = true; });
    pool.addTask(later);
    EXPECT_TRUE(later->waitUntilFinished(longWait));
    EXPECT_TRUE(laterRan);
}

TEST_F(ThreadPoolTest, WorkHandedToTheMainThreadArrivesThere) {
    ThreadPool& pool = makePool(3);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id workerThread;
    std::thread::id mainTaskThread;
    std::thread::id resultThread;
    int result = 0;
    bool resultWasReady = false;

    // A worker computes, then posts its result to the main loop; a main-thread task waits for it as a dependency.
    const SPTask compute = createFunctionTask("Compute", [&] {
        workerThread = std::this_thread::get_id();
        app->getScheduler()->callFunctionAfterDelay(
            [&] {
                resultThread = std::this_thread::get_id();
                result = 42;
            },
            0);
    });
    const SPTask present = onMainThread(createFunctionTask("Present", [&] {
        mainTaskThread = std::this_thread::get_id();
        // True only if the dependency was respected across threads: this runs on the main thread,
        // the computation on a worker.
        resultWasReady = compute->isFinished();
    }));
    present->addDependency(compute);
    pool.addTask(present);
    pool.addTask(compute);

    ASSERT_TRUE(pumpUntilFinished(present));
    // The posted result and the main-thread task reach the loop separately, so the end of one does
    // not prove the other has run. The result is set after resultThread, so seeing 42 means both
    // are written.
    ASSERT_TRUE(MainLoop::getMain().runUntil([&] { return result == 42; }, longWaitNanoseconds));
    EXPECT_NE(mainThread, workerThread);
    EXPECT_EQ(mainThread, mainTaskThread);
    EXPECT_EQ(mainThread, resultThread);
    EXPECT_TRUE(resultWasReady);
}

TEST_F(ThreadPoolTest, AReadyMainThreadTaskIsPostedNotRunInsideAddTask) {
    ThreadPool& pool = makePool(1);
    std::thread::id ranOn;
    const SPTask task = onMainThread(createFunctionTask("Main", [&] { ranOn = std::this_thread::get_id(); }));
    pool.addTask(task);
    // Not a race: the task can run only on this thread, and the loop has not been pumped since
    // addTask().
    EXPECT_FALSE(task->isFinished());
    ASSERT_TRUE(pumpUntilFinished(task));
    EXPECT_EQ(std::this_thread::get_id(), ranOn);
}

TEST_F(ThreadPoolTest, WorkersDoNotNeedThePublishedApplication) {
    ThreadPool& pool = makePool(2);
    // Withdrawn while the pool runs (as on the way out): its workers still hand work to the main thread.
    Application::setInstance(nullptr);
    const SPTask first = createFunctionTask("First", [] {});
    const SPTask second = onMainThread(createFunctionTask("Second", [] {}));
    second->addDependency(first);
    pool.addTask(second);
    pool.addTask(first);
    // The second task becomes ready when a worker finishes the first, so it has to reach the main
    // loop with no published instance to look up.
    EXPECT_TRUE(pumpUntilFinished(second));
}

TEST_F(ThreadPoolTest, DependentsRunOnceTheirDependencyIsGoneOrFinishedElsewhere) {
    ThreadPool& pool = makePool(3);

    // Gone before admission: ready at once.
    SPTask gone = createFunctionTask("Gone", [] {});
    const SPTask early = createFunctionTask("Early", [] {});
    early->addDependency(gone);
    gone.reset();
    pool.addTask(early);
    EXPECT_TRUE(early->waitUntilFinished(longWait));

    // Gone while its dependent waits, with no other task finishing afterwards.
    SPTask neverRun = createFunctionTask("Never run", [] {});
    const SPTask waiting = createFunctionTask("Waiting", [] {});
    waiting->addDependency(neverRun);
    pool.addTask(waiting);
    // Cannot be finished yet, whatever the timing: the test still holds the dependency, which has
    // not run.
    EXPECT_FALSE(waiting->isFinished());
    // No task ends here to set off another look at the blocked ones, so the pool has to notice the
    // lost dependency by itself.
    neverRun.reset();
    EXPECT_TRUE(waiting->waitUntilFinished(longWait));

    // Finished outside the pool, again with no task of the pool finishing afterwards.
    const SPTask elsewhere = createFunctionTask("Elsewhere", [] {});
    const SPTask dependent = createFunctionTask("Dependent", [] {});
    dependent->addDependency(elsewhere);
    pool.addTask(dependent);
    // Runs on the test's thread, not a worker, so here too the pool gets no finishing task of its
    // own as a cue.
    elsewhere->execute();
    EXPECT_TRUE(dependent->waitUntilFinished(longWait));
}

TEST_F(ThreadPoolTest, BlockedTasksKeepTheirOrderAcrossPasses) {
    ThreadPool& pool = makePool(1);
    const SPTask gate = createFunctionTask("Gate", [] {});
    std::vector<std::string> order; // written by the one worker only
    std::vector<SPTask> blocked;
    for (const char* name : {"B1", "B2", "B3"}) {
        // The name is captured by value: the loop variable is gone by the time the task runs, but
        // the string literal it points to lives on.
        blocked.push_back(createFunctionTask(name, [&order, name] { order.push_back(name); }));
        blocked.back()->addDependency(gate);
        pool.addTask(blocked.back());
    }
    // Unrelated tasks finish, and every one of them makes a pass over the blocked ones.
    for (int i = 0; i < 5; ++i) {
        const SPTask other = createFunctionTask("Other", [] {});
        pool.addTask(other);
        ASSERT_TRUE(other->waitUntilFinished(longWait));
    }
    for (const SPTask& task : blocked) {
        // The gate task has not been added yet, so none of the three may have run, however many
        // passes went over them.
        EXPECT_FALSE(task->isFinished());
    }

    // On the one worker, whose pass after the gate finds all three ready at once.
    pool.addTask(gate);
    // Waiting for B3 is enough: with one worker and the order kept, B1 and B2 have run before it.
    ASSERT_TRUE(blocked.back()->waitUntilFinished(longWait));
    EXPECT_EQ((std::vector<std::string>{"B1", "B2", "B3"}), order);
}

TEST_F(ThreadPoolTest, TasksAreTracedWhileTracingIsOn) {
    ThreadPool& pool = makePool(1);
    TraceLog::setCapacity(16);
    TraceLog::enabled = true;
    const SPTask first = createFunctionTask("First", [] {});
    // On the one worker, the second runs only after the first one's end mark.
    const SPTask second = createFunctionTask("Second", [] {});
    second->addDependency(first);
    pool.addTask(second);
    pool.addTask(first);
    const bool finished = second->waitUntilFinished(longWait);
    // Switched off before the assertion, which may leave the test early and would otherwise leave
    // tracing on for later tests.
    TraceLog::enabled = false;
    ASSERT_TRUE(finished);

    const std::vector<TraceLog::Record> records = TraceLog::getRecords();
    // Only the first task's begin and end marks are examined, so it does not matter whether the
    // second task's marks are complete yet.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ('B', records[0].phase);
    EXPECT_EQ('E', records[1].phase);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(nullptr, records[i].name);
        EXPECT_STREQ("Threadpool task", records[i].name);
    }
    TraceLog::setCapacity(0);
}

TEST_F(ThreadPoolTest, APoolWithoutWorkersRunsNothingAndDropsItsTasks) {
    ThreadPool& pool = makePool(0);
    SPTask task = createFunctionTask("Queued", [] {});
    const std::weak_ptr<Task> watch = task;
    pool.addTask(task);
    // The pool now holds the task alone, so the watch tells whether it kept the task, and later
    // whether it dropped it.
    task.reset();
    // Pumping the loop gives the task a chance to run on the main thread, which must not stand in
    // for the missing workers.
    MainLoop::getMain().runUntilIdle();
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->isFinished());
    app->threadPool.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ThreadPoolTest, RejectsAnEmptyTask) {
    ThreadPool& pool = makePool(1);
    try {
        pool.addTask(SPTask());
        FAIL() << "an empty task was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException", "The given task cannot be null.",
                                             "ThreadPool::addTask"));
    }
}

// Uses no fixture, because the fixture would publish an application and with it the scheduler
// whose absence is tested.
TEST(ThreadPoolWithoutApplicationTest, NeedsTheApplicationScheduler) {
    try {
        ThreadPool pool(3);
        FAIL() << "a pool was made without a scheduler";
    } catch (const IllegalStateException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalStateException",
                                             "There is no application scheduler to run the thread pool on.",
                                             "ThreadPool::ThreadPool"));
    }
}

TEST_F(ThreadPoolTest, DestroyingThePoolWaitsForTheTaskStillRunning) {
    ThreadPool& pool = makePool(3);
    Gate started;
    Gate release;
    std::atomic<bool> finished(false);
    pool.addTask(createFunctionTask("Running", [&] {
        started.open();
        release.wait();
        finished = true;
    }));
    // Makes sure the task is already on a worker; otherwise the pool could be destroyed with the
    // task merely queued, which is a different case.
    ASSERT_TRUE(started.wait());
    // Opened before the reset, since the reset blocks this thread until the task ends and nobody
    // else would open the gate.
    release.open();
    app->threadPool.reset();
    EXPECT_TRUE(finished);
}

TEST_F(ThreadPoolTest, StoppingOnTheMainThreadRunsWhatAWorkerWaitsForThere) {
    ThreadPool& pool = makePool(2);
    Gate started;
    std::atomic<bool> finished(false);
    std::thread::id ranOn;
    pool.addTask(createFunctionTask("Waits for the main thread", [&] {
        started.open();
        app->getScheduler()->callFunctionOnMainThread([&] { ranOn = std::this_thread::get_id(); });
        // Reached only when the main-thread call has returned. The reset below must therefore
        // serve that call while it waits for the worker, or both threads would wait for each
        // other.
        finished = true;
    }));
    ASSERT_TRUE(started.wait());
    // The main thread stops the pool without running its loop: it must run the worker's call itself.
    app->threadPool.reset();
    EXPECT_TRUE(finished);
    EXPECT_EQ(std::this_thread::get_id(), ranOn);
}

TEST_F(ThreadPoolTest, APoolReleasedByItsOwnTaskStopsWithoutWaitingForThatTask) {
    // Holds the pool's last reference, and says when letting it go has returned.
    class LastOwner {
    public:
        LastOwner(const std::shared_ptr<ThreadPool>& pool, Gate& released) : pool(pool), released(released) {}
        ~LastOwner() {
            // The reset runs the pool's destructor when this is the last reference, so the gate
            // opens only after that destructor has returned.
            pool.reset();
            released.open();
        }

    private:
        std::shared_ptr<ThreadPool> pool;
        Gate& released;
    };

    Gate released;
    Gate release;
    // Kept out of app->threadPool, because a reference held by the application would stop the
    // task's one from being the last.
    std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(2);
    std::shared_ptr<LastOwner> owner = std::make_shared<LastOwner>(pool, released);
    // The lambda captures the owner by value. After the two resets below, the chain is task,
    // owner, pool, and the task is held at the gate until this thread has let go of both.
    pool->addTask(createFunctionTask("LastOwner", [owner, &release] { release.wait(); }));
    owner.reset();
    pool.reset();
    // The task ends, its worker lets go of it, and with it of the pool: on that very worker.
    release.open();
    // A destructor that waited for its own thread would never return, and this wait would then
    // give false after ten seconds. It also keeps the gate alive until the worker has opened it.
    EXPECT_TRUE(released.wait());
}

TEST_F(ThreadPoolTest, MainThreadTasksDieWithThePoolWhenItGoesFirst) {
    ThreadPool& pool = makePool(1);
    bool ran = false;
    SPTask task = onMainThread(createFunctionTask("Main", [&] { ran = true; }));
    const std::weak_ptr<Task> watch = task;
    pool.addTask(task);
    task.reset();
    // The loop has not run since the task was added, so the pool goes while the task is still
    // posted. Pumping afterwards must neither run it nor leave a reference to it.
    app->threadPool.reset();
    MainLoop::getMain().runUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired());
}

TEST(ThreadPoolLifetimeTest, AnApplicationWithItsPoolIsBuiltAndDroppedTenTimes) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // The gates and counters stand outside the inner scope because tasks refer to them until
        // the application and its pool are gone.
        Gate started;
        Gate release;
        std::atomic<bool> runningFinished(false);
        std::atomic<int> mainThreadRuns(0);
        // Never run, and outlives the pool: its dependent is still waiting when the pool goes.
        const SPTask neverRun = createFunctionTask("Never run", [] {});
        std::weak_ptr<Task> running;
        std::weak_ptr<Task> waiting;
        {
            testsupport::PublishedApplication app;
            app->threadPool = std::make_shared<ThreadPool>(3);
            ThreadPool& pool = *app->threadPool;
            SPTask task = createFunctionTask("Running", [&] {
                started.open();
                release.wait();
                runningFinished = true;
            });
            running = task;
            pool.addTask(task);
            // Reusing the variable gives up the test's reference to the running task. The variable
            // is declared after the application, so it is also destroyed before it, and the pool
            // is left as the last owner.
            task = createFunctionTask("Waiting", [] {});
            task->addDependency(neverRun);
            waiting = task;
            pool.addTask(task);
            for (int i = 0; i < 20; ++i) {
                pool.addTask(createFunctionTask("Quick", [] {}));
            }
            pool.addTask(onMainThread(createFunctionTask("Main", [&] { ++mainThreadRuns; })));
            pool.addTask(createFunctionTask("Thrower", [] { throw std::runtime_error("dropped"); }));
            // Guarantees that one task is in progress at teardown. The gate is then opened before
            // the scope ends, since destroying the pool waits for that task.
            ASSERT_TRUE(started.wait());
            release.open();
        }
        EXPECT_TRUE(runningFinished);
        EXPECT_TRUE(running.expired());
        EXPECT_TRUE(waiting.expired());
        // The loop is not pumped in this test, so the main-thread task may be dropped or may run
        // during teardown, but it must not run twice.
        EXPECT_LE(mainThreadRuns.load(), 1);
    }
}

} // namespace
