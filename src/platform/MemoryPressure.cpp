/*
 * Turns the kernel's notices of memory shortage into calls of onPressure on the loop's thread. The
 * constructor tries a pressure trigger first, then the control group's events file, and registers
 * with the loop even if neither opens. From then on prepare offers the open descriptor and
 * dispatch decides whether what arrived is a shortage. A failure seen there ends the watching for
 * good, while the object stays registered. The kind is NONE exactly when there is nothing to poll,
 * and construction and destruction belong on the loop's thread, as adding and removing sources
 * does.
 */
#include "platform/MemoryPressure.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/Clock.h"
#include "platform/ControlGroups.h"
#include "platform/MainLoop.h"

namespace platform {

namespace {

const char* const PRESSURE_FILE = "/proc/pressure/memory";
// Some task stalled on memory for 150 ms within a window of 2 s, in microseconds; the kernel wants the text with
// its terminating NUL.
const char PRESSURE_TRIGGER[] = "some 150000 2000000";
// Applies to the events file alone; the kernel itself limits a trigger to one notice per window.
const int64 PRESSURE_QUIET_NANOSECONDS = 2000000000;

std::string pressureErrorText(int number) {
    return std::strerror(number);
}

} // namespace

MemoryPressure::Files MemoryPressure::systemFiles() {
    Files files;
    files.pressure = PRESSURE_FILE;
    const std::string folder = ControlGroups::ofThisProcess().unified.folder;
    // Without a unified group the events path stays empty, which makes the constructor skip that
    // way.
    if (!folder.empty()) {
        files.events = folder + "/memory.events";
    }
    return files;
}

MemoryPressure::MemoryPressure(MainLoop& loop, const std::function<void()>& onPressure, const Files& files)
    : loop(loop), onPressure(onPressure), kind(NONE), descriptor(-1), shortages(0), lastReport(0), reported(false) {
    // These texts survive into the description when the path in question is empty and no attempt
    // replaces them.
    std::string pressureError = "not tried";
    std::string eventsError = "no control group of the second version";
    if (!files.pressure.empty() && setTrigger(files.pressure, pressureError)) {
        description = "memory pressure of " + files.pressure;
    } else if (!files.events.empty() && openEvents(files.events, eventsError)) {
        description = "memory events of " + files.events;
    } else {
        description = "neither memory pressure (" + files.pressure + ": " + pressureError + ") nor memory events (" +
                      (files.events.empty() ? eventsError : files.events + ": " + eventsError) + ") can be watched";
    }
    loop.addSource(this);
}

MemoryPressure::~MemoryPressure() {
    // Leaves the loop before the descriptor is closed, so the loop cannot ask for a closed one.
    loop.removeSource(this);
    stopWatching();
}

bool MemoryPressure::isWatching() const {
    return kind != NONE;
}

const std::string& MemoryPressure::getDescription() const {
    return description;
}

// Adds up the counters that mean shortage: "low 5", "high 2", "max 1" and "oom 0" on separate
// lines give 3. Lines that do not parse add nothing. Only a rise against an earlier sum matters,
// so one event appearing under two names is no problem.
uint64 MemoryPressure::shortageCount(const std::string& eventsText) {
    std::istringstream lines(eventsText);
    uint64 sum = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        unsigned long long count = 0;
        // "low" counts reclaim below the protected amount, which is no shortage of the group's own.
        if (words >> name >> count && (name == "high" || name == "max" || name == "oom" || name == "oom_kill")) {
            sum += count;
        }
    }
    return sum;
}

bool MemoryPressure::setTrigger(const std::string& path, std::string& error) {
    const int opened = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        error = pressureErrorText(errno);
        return false;
    }
    if (write(opened, PRESSURE_TRIGGER, sizeof PRESSURE_TRIGGER) < 0) {
        // Taken before close, which may overwrite errno.
        error = pressureErrorText(errno);
        close(opened);
        return false;
    }
    // Kept open because the trigger lasts only as long as its descriptor.
    descriptor = opened;
    kind = TRIGGER;
    return true;
}

bool MemoryPressure::openEvents(const std::string& path, std::string& error) {
    const int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        error = pressureErrorText(errno);
        return false;
    }
    // readEvents reads through the member, so it is set before the first read and taken back on
    // failure; otherwise stopWatching would close it a second time. That first read is the
    // baseline: events from before the start are not reported.
    descriptor = opened;
    if (!readEvents(shortages)) {
        error = pressureErrorText(errno);
        descriptor = -1;
        close(opened);
        return false;
    }
    kind = EVENTS;
    return true;
}

bool MemoryPressure::readEvents(uint64& count) const {
    std::string text;
    char buffer[1024];
    // pread from offset 0 rereads the whole file each time without moving the file position, in
    // pieces of up to 1024 bytes until a read gives 0. On failure count is left alone.
    for (off_t offset = 0;;) {
        const ssize_t read = pread(descriptor, buffer, sizeof buffer, offset);
        if (read < 0) {
            return false;
        }
        if (read == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(read));
        offset += read;
    }
    count = shortageCount(text);
    return true;
}

void MemoryPressure::stopWatching() {
    if (descriptor >= 0) {
        close(descriptor);
    }
    descriptor = -1;
    kind = NONE;
}

int64 MemoryPressure::prepare(std::vector<pollfd>& fds) {
    if (kind != NONE) {
        // Both kinds of file announce news as POLLPRI, not as readable data.
        fds.push_back({descriptor, POLLPRI, 0});
    }
    // Sets no limit on the loop's sleep; only the descriptor matters.
    return -1;
}

void MemoryPressure::dispatch(const std::vector<pollfd>& fds) {
    if (kind == NONE || fds.empty() || fds[0].revents == 0) {
        return;
    }
    const short events = fds[0].revents;
    bool shortage = false;
    if (kind == TRIGGER) {
        if ((events & (POLLERR | POLLNVAL)) != 0) {
            // The trigger is gone (its group was removed): polling on would only report the error again.
            description = "memory pressure stopped: its trigger failed";
            stopWatching();
            return;
        }
        shortage = (events & POLLPRI) != 0;
    } else {
        // A changed events file reports itself as an error too; reading it is what clears the notice.
        uint64 count = 0;
        if ((events & POLLNVAL) != 0 || !readEvents(count)) {
            description = "memory events stopped: the file can no longer be read";
            stopWatching();
            return;
        }
        // A notice may come from a counter that is not summed, so only a higher sum counts.
        shortage = count > shortages;
        // Moves on even when the report is held back, so a rise in the quiet time is dropped, not
        // postponed. After a report at sum 5, a rise to 7 one second later is silent, and 7 again
        // after three seconds is no news; 8 would be reported.
        shortages = count;
        const int64 now = Clock::systemMonotonicNanoseconds();
        if (shortage && reported && now - lastReport < PRESSURE_QUIET_NANOSECONDS) {
            shortage = false;
        }
        if (shortage) {
            lastReport = now;
            // Tells "no report yet" from a report at time 0, so that the first shortage is never
            // held back.
            reported = true;
        }
    }
    // Comes last, when the count and report time are already up to date for a loop pass run inside
    // the callback.
    if (shortage && onPressure) {
        onPressure();
    }
}

} // namespace platform
