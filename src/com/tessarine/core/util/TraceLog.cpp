/*
 * Keeps timed marks in one process-wide ring guarded by a mutex. Both add functions lock it,
 * obtain a slot from nextRecord and stamp that slot before unlocking, since the slot pointer holds
 * only until the ring next changes. The enabled flag is not consulted here.
 */
#include "com/tessarine/core/util/TraceLog.h"

#include <mutex>

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

std::atomic<bool> TraceLog::enabled(false);

namespace {

struct Ring {
    std::mutex mutex;
    uint32 capacity = 0;
    // Index of the record written last, or -1 while the ring is empty.
    int32 last = -1;
    std::vector<TraceLog::Record> records;
};

Ring& ring() {
    // Built on first use, so marks may arrive during the start-up of other static objects.
    static Ring instance;
    return instance;
}

// Picks the record to overwrite, or none when the ring may hold nothing. Called under the ring's mutex.
TraceLog::Record* nextRecord(Ring& ring) {
    if (ring.capacity == 0) {
        return nullptr;
    }
    if (ring.records.size() < ring.capacity) {
        ring.records.emplace_back();
        ring.last = static_cast<int32>(ring.records.size() - 1);
    } else {
        // Full ring: with capacity 3, index 2 is followed by 0, the oldest record.
        ring.last = static_cast<int32>((static_cast<uint32>(ring.last) + 1) % ring.capacity);
    }
    return &ring.records[static_cast<size_t>(ring.last)];
}

void stamp(TraceLog::Record& record, char phase, const char* name) {
    record.name = name;
    record.phase = phase;
    // Read under the mutex, so times follow the order in which records are written.
    record.time = platform::Clock::monotonicNanoseconds();
    record.thread = static_cast<uint16>(platform::Thread::currentKernelId() & 0xFFFF);
}

} // namespace

void TraceLog::addEvent(char phase, const char* name) {
    Ring& trace = ring();
    std::lock_guard<std::mutex> lock(trace.mutex);
    if (Record* record = nextRecord(trace)) {
        stamp(*record, phase, name);
        // A reused slot may still hold the text of the mark it replaces.
        record->nameText.clear();
    }
}

void TraceLog::addEventWithString(char phase, const std::string& name) {
    Ring& trace = ring();
    std::lock_guard<std::mutex> lock(trace.mutex);
    if (Record* record = nextRecord(trace)) {
        // A null name tells readers to take nameText instead.
        stamp(*record, phase, nullptr);
        record->nameText = name;
    }
}

void TraceLog::setCapacity(uint32 capacity) {
    Ring& trace = ring();
    std::lock_guard<std::mutex> lock(trace.mutex);
    trace.capacity = capacity;
    trace.last = -1;
    trace.records.clear();
}

std::vector<TraceLog::Record> TraceLog::getRecords() {
    Ring& trace = ring();
    std::lock_guard<std::mutex> lock(trace.mutex);
    // After wrapping, the oldest record need not come first: with capacity 3, the fourth mark sits
    // at index 0.
    return trace.records;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
