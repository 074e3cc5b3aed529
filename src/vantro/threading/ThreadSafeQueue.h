#ifndef VANTRO_THREADING_THREADSAFEQUEUE_H
#define VANTRO_THREADING_THREADSAFEQUEUE_H

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>

#include "com/tessarine/core/Types.h"
#include "vantro/threading/Timeout.h"

namespace vantro {
namespace threading {

/*!
 @class ThreadSafeQueue
 A first-in, first-out queue that any thread may push to and pop from, and
 that a consumer may wait on for a limited time.
*/
template <typename T> class ThreadSafeQueue {
public:
    ThreadSafeQueue() = default;
    ThreadSafeQueue(const ThreadSafeQueue&) = delete;
    ThreadSafeQueue& operator=(const ThreadSafeQueue&) = delete;

    /*! Appends item at the back and wakes the waiting consumers. */
    void push(const T& item) {
        // The element is made outside the lock, so the lock covers only the splice.
        std::list<T> one;
        one.push_back(item);
        {
            std::lock_guard<std::mutex> lock(itemsMutex);
            items.splice(items.end(), one);
        }
        // A waiter holds waitMutex from its failed pop until it sleeps. Passing through that lock before notifying
        // means the notification cannot fall into that gap and be lost, without notifying under the lock.
        { std::lock_guard<std::mutex> lock(waitMutex); }
        condition.notify_all();
    }

    /*! Takes the front into *out and answers true; answers false and leaves *out alone when the queue is empty. */
    bool pop(T* out) {
        std::lock_guard<std::mutex> lock(itemsMutex);
        if (items.empty()) {
            return false;
        }
        *out = items.front();
        items.pop_front();
        return true;
    }

    /*! pop, waiting up to seconds for an element to arrive. */
    bool timed_blocking_pop(float32 seconds, T* out) {
        std::unique_lock<std::mutex> lock(waitMutex);
        // The steady clock: a wall-clock change must neither stretch nor cut the wait.
        const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + timeout(seconds);
        for (;;) {
            if (pop(out)) {
                return true;
            }
            if (condition.wait_until(lock, deadline) == std::cv_status::timeout) {
                break;
            }
        }
        return pop(out);
    }

private:
    std::condition_variable condition;
    std::mutex waitMutex;
    std::list<T> items;
    std::mutex itemsMutex;
};

} // namespace threading
} // namespace vantro

#endif
