#ifndef PLATFORM_MEMORYPRESSURE_H
#define PLATFORM_MEMORYPRESSURE_H

#include <functional>
#include <string>
#include <vector>

#include "platform/MainLoopSource.h"

namespace platform {

class MainLoop;

/*!
 @class MemoryPressure
 Tells when the system runs short of memory, as the kernel reports it: a
 trigger on the memory pressure file (tasks stalled on memory for 150 ms
 within 2 s; 2 s is the shortest window an unprivileged process may ask
 for), or else, where no trigger can be set, the changes of the memory
 events file of the process's control group, when its counts of shortages
 ("high", "max", "oom", "oom_kill") rise. Where neither can be watched (no
 pressure information, no permission, no control group of the second
 version) nothing is watched and getDescription says why; that is no error.

 onPressure runs on the loop, at most once per pass of it; for the events
 file at most once in 2 s as well, as the trigger's window does, so that a
 lasting shortage does not fill the frames with warnings. A file that
 fails while watched is dropped rather than polled in a tight loop. Made,
 used and destroyed on the loop's thread.
*/
class MemoryPressure : public MainLoopSource {
public:
    /*! The files to watch; an empty name is not tried. */
    struct Files {
        std::string pressure;
        std::string events;
    };

    /*! The kernel's memory pressure file and the memory events file of this process's control group, if any. */
    static Files systemFiles();

    /*! Starts watching the first of files that can be watched, and adds itself to loop. */
    MemoryPressure(MainLoop& loop, const std::function<void()>& onPressure, const Files& files = systemFiles());
    ~MemoryPressure() override;

    MemoryPressure(const MemoryPressure&) = delete;
    MemoryPressure& operator=(const MemoryPressure&) = delete;

    /*! True while a file is watched. */
    bool isWatching() const;

    /*! What is watched, or why nothing is. */
    const std::string& getDescription() const;

    /*! The sum of the shortage counts in the text of a memory events file (lines "NAME COUNT"). */
    static uint64 shortageCount(const std::string& eventsText);

    int64 prepare(std::vector<pollfd>& fds) override;
    void dispatch(const std::vector<pollfd>& fds) override;

private:
    enum Kind { NONE, TRIGGER, EVENTS };

    bool setTrigger(const std::string& path, std::string& error);
    bool openEvents(const std::string& path, std::string& error);
    // Reads the events file again (which also re-arms its notice); false when it cannot be read.
    bool readEvents(uint64& count) const;
    void stopWatching();

    MainLoop& loop;
    const std::function<void()> onPressure;
    Kind kind;
    int descriptor;
    uint64 shortages;
    int64 lastReport;
    bool reported;
    std::string description;
};

} // namespace platform

#endif
