/*
 * Checks how a watchdog thread reports on the thread of a MainLoop: a warning when that thread
 * stays away too long, and a forced end when an asked-for end takes too long, is asked for again,
 * or has to wait for a save. Reports hands the watchdog its settings with callbacks that only
 * record, so the test program lives on. The watchdog's thread writes those records under a mutex,
 * and the test's thread waits on a condition variable to read them. Each test declares its Reports
 * and loop before the watchdog, so that both outlive it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/MainThreadWatchdog.h"
#include "platform/SaveTemporaryFile.h"

using platform::MainLoop;
using platform::MainThreadWatchdog;

namespace {

// Durations are given in nanoseconds: 150 * millisecond is 150000000, which the message tells as
// 0.15 seconds.
const int64 millisecond = 1000000;
const std::chrono::seconds guard(10); // against a hang only

// What a watchdog reported, with waits for it. The watchdog's thread writes, the test reads.
class Reports {
public:
    // The callbacks hold this object's address, so it must stay in place and outlive every
    // watchdog made with these settings.
    MainThreadWatchdog::Settings settings(int64 notResponding, int64 grace) {
        MainThreadWatchdog::Settings watching;
        watching.notRespondingAfter = notResponding;
        watching.endGrace = grace;
        watching.notResponding = [this](const std::string& message) { add(warnings, message); };
        watching.forcedEnd = [this](const std::string& message) { add(forced, message); };
        // Only notes the signal. The test can then check which one would have ended the program.
        watching.end = [this](int signal) {
            std::lock_guard<std::mutex> lock(mutex);
            endedBy = signal;
            changed.notify_all();
        };
        return watching;
    }

    // Waits until there are count warnings (or the guard ran out); answers them.
    std::vector<std::string> warningsOnce(size_t count) { return waitFor(warnings, count); }

    // Waits until the end is forced (or the guard ran out); answers the message, empty when it was not.
    std::string forcedEnd() {
        // waitFor answers a copy, so the message is read here without the lock.
        const std::vector<std::string> messages = waitFor(forced, 1);
        return messages.empty() ? std::string() : messages[0];
    }

    // Waits until the end came (or the guard ran out); answers the signal it was given, 0 when it did not come.
    int signalEndedBy() {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is looked at before any waiting, so an end that came before this call is
        // not missed. 0 can mean "not yet" because no signal has that number.
        changed.wait_for(lock, guard, [&] { return endedBy != 0; });
        return endedBy;
    }

    // Answers what is known now without waiting, so a test that expects no end must first give the
    // watchdog time to make one.
    bool anyEnd() {
        std::lock_guard<std::mutex> lock(mutex);
        return endedBy != 0;
    }

    bool anyForced() {
        std::lock_guard<std::mutex> lock(mutex);
        return !forced.empty();
    }

private:
    // The list is one of this object's own and may only be touched under the mutex, hence the lock
    // before the push.
    void add(std::vector<std::string>& list, const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex);
        list.push_back(message);
        changed.notify_all();
    }

    // Answers everything collected, which may be more than count, or fewer when the guard ran out.
    // Callers therefore check the size themselves before they index.
    std::vector<std::string> waitFor(std::vector<std::string>& list, size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, guard, [&] { return list.size() >= count; });
        return list;
    }

    // Guards both lists and endedBy; each change to them is followed by a notification through
    // changed.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> warnings;
    std::vector<std::string> forced;
    int endedBy = 0;
};

// The loop of these tests is never run: its thread is the test's, which is "stuck" unless it runs a pass.
TEST(MainThreadWatchdogTest, AMainThreadThatStaysAwayIsReportedOnceWithWhatItRunsUntilItComesBack) {
    MainLoop loop;
    Reports reports;
    MainThreadWatchdog watchdog(loop, reports.settings(150 * millisecond, 60000 * millisecond));
    {
        // The activities are named objects so that they last to the end of the block. The message
        // lists them from the outermost inwards.
        const MainLoop::Activity script(loop, "a script (timer)");
        const MainLoop::Activity request(loop, "a synchronous request to http://127.0.0.1:1/hold");
        // This wait blocks the loop's own thread, so waiting for the warning is itself the stay
        // that causes it.
        const std::vector<std::string> warnings = reports.warningsOnce(1);
        ASSERT_EQ(1u, warnings.size());
        EXPECT_EQ("The main thread has not come back for 0.15 seconds: the program is not responding (busy with a "
                  "script (timer), then a synchronous request to http://127.0.0.1:1/hold).",
                  warnings[0]);
    }
    // Still away: the same stay is not reported again; back once, and away again, it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // One warning is already there, so this answers at once. The sleep was four times the 150 ms
    // limit, so a repeated warning would have made the size 2.
    EXPECT_EQ(1u, reports.warningsOnce(1).size());
    // One pass counts as coming back. The next wait is a new stay, and as both activities are gone
    // by then, its message names nothing.
    loop.runUntilIdle();
    const std::vector<std::string> warnings = reports.warningsOnce(2);
    ASSERT_EQ(2u, warnings.size());
    EXPECT_EQ("The main thread has not come back for 0.15 seconds: the program is not responding.", warnings[1]);
    EXPECT_FALSE(reports.anyForced());
}

TEST(MainThreadWatchdogTest, AnEndNotReachedInTimeOrAskedTwiceIsForcedSayingWhatStillRuns) {
    const struct {
        const char* what;
        int signals;
        bool reached;
        bool inScript;
        std::string message;
    } cases[] = {
        {"not reached", 1, false, true,
         "The program ends by force on signal 15 (the main thread did not reach the orderly end within 0.2 "
         "seconds); still running on the main thread: a script (timer)."},
        {"not reached, outside scripts", 1, false, false,
         "The program ends by force on signal 15 (the main thread did not reach the orderly end within 0.2 "
         "seconds); still running on the main thread: work outside any script or request."},
        {"reached, then held up by a script", 1, true, true,
         "The program ends by force on signal 15 (the orderly end was held up for 0.2 seconds); still running on "
         "the main thread: a script (timer)."},
        {"asked twice", 2, true, false,
         "The program ends by force on signal 15 (asked again before the orderly end was done); still running on "
         "the main thread: work outside any script or request."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainLoop loop;
        Reports reports;
        // The warning limit of 60 seconds is beyond the guard, so only the grace of 200 ms, told
        // as 0.2 seconds, plays a part here.
        MainThreadWatchdog watchdog(loop, reports.settings(60000 * millisecond, 200 * millisecond));
        std::unique_ptr<MainLoop::Activity> script;
        if (c.inScript) {
            script.reset(new MainLoop::Activity(loop, "a script (timer)"));
        }
        // Reaching the end comes before the signal. In the row asked twice no script runs either,
        // which alone would not be forced, so only the second signal can force that end.
        if (c.reached) {
            watchdog.endReached();
        }
        for (int i = 0; i < c.signals; ++i) {
            watchdog.signalArrived(SIGTERM);
        }
        // The message and the signal come through separate callbacks that each take the lock, so
        // each has its own wait and their order does not matter.
        EXPECT_EQ(c.message, reports.forcedEnd());
        EXPECT_EQ(SIGTERM, reports.signalEndedBy());
    }
}

TEST(MainThreadWatchdogTest, AnOrderlyEndOutsideScriptsIsNotForced) {
    MainLoop loop;
    Reports reports;
    {
        MainThreadWatchdog watchdog(loop, reports.settings(60000 * millisecond, 100 * millisecond));
        watchdog.endReached();
        watchdog.signalArrived(SIGINT);
        // Five times the grace, so an end forced by time would have happened by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // Looked at after the watchdog is destroyed, so that a report made while it shuts down would
    // count too.
    EXPECT_FALSE(reports.anyForced());
    EXPECT_FALSE(reports.anyEnd());
}

TEST(MainThreadWatchdogTest, AForcedEndLetsTheSaveInProgressFinishFirst) {
    // mkdtemp writes the unique name over the X's, so this must be an array that can be changed
    // and not a pointer to a literal.
    char folderTemplate[] = "/tmp/pevrixjs-watchdog-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    MainLoop loop;
    Reports reports;
    {
        // Held by pointer so that the test can end the save at a moment of its choosing.
        std::unique_ptr<platform::SaveTemporaryFile> save(new platform::SaveTemporaryFile);
        std::string error;
        ASSERT_TRUE(save->create(folder, error)) << error;
        // Both limits are beyond the guard, so the second signal is the only cause for force.
        MainThreadWatchdog watchdog(loop, reports.settings(60000 * millisecond, 60000 * millisecond));
        watchdog.signalArrived(SIGTERM);
        watchdog.signalArrived(SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(reports.anyForced()) << "while the save is under way";
        // Destroying the temporary file ends the save, and the forced end that was held back may
        // now go ahead.
        save.reset();
        EXPECT_NE(std::string(), reports.forcedEnd());
        EXPECT_EQ(SIGTERM, reports.signalEndedBy());
    }
    boost::filesystem::remove_all(folder);
}

} // namespace
