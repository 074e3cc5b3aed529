#ifndef VANTRO_THREADING_TASK_H
#define VANTRO_THREADING_TASK_H

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace vantro {
namespace threading {

class Task;

typedef std::shared_ptr<Task> SPTask;

/*!
 @class Task
 A named unit of work that a ThreadPool runs once, on one of its workers or,
 when asked, on the main thread. A task may name other tasks that must finish
 first; it holds them weakly, so a dependency that no longer exists counts as
 finished.

 A task is always owned through an SPTask made from its concrete type, which
 deletes it as that type: the destructor is not virtual, and is protected so
 that nothing deletes a task through this class.
*/
class Task {
public:
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /*! The work. Exceptions that escape it are logged by execute. */
    virtual void run() = 0;

    /*! The task's name, for the log. */
    virtual const char* name() const = 0;

    /*!
     Runs the task: calls run, logs any exception that escapes it, then marks
     the task finished and wakes whoever waits for it. Nothing escapes.
    */
    void execute();

    /*! True when every dependency has finished or no longer exists; true without dependencies. */
    bool areDependenciesFinished() const;

    /*! True once execute has finished. */
    bool isFinished() const;

    /*! Waits up to seconds for execute to finish; answers isFinished. */
    bool waitUntilFinished(float32 seconds) const;

    /*!
     Makes this task wait until dependency has finished (or no longer exists).
     Add dependencies before the task is handed to a pool. Throws
     NullPointerException for an empty dependency and IllegalArgumentException
     for the task itself, which could never run.
    */
    void addDependency(const SPTask& dependency);

    /*! True (the default) when the task runs on a worker, false when it runs on the main thread once ready. */
    bool getRunsInThreadPool() const;
    void setRunsInThreadPool(bool inThreadPool);

protected:
    Task();
    ~Task();

private:
    static const int32 STATE_CREATED = 0;
    static const int32 STATE_FINISHED = 2;

    const char* nameForLog() const;

    mutable std::mutex stateMutex;
    int32 state;
    mutable std::condition_variable finishedCondition;
    mutable std::mutex dependenciesMutex;
    std::vector<std::weak_ptr<Task>> dependencies;
    // Set by the task's owner, read by pool threads.
    std::atomic<int32> runsInThreadPool;
};

} // namespace threading
} // namespace vantro

#endif
