/*
 * Drives WebKitVirtualTimeline frame by frame on a virtual clock and compares what ran, and in
 * which order, with expected transcripts. Scripts schedule timers, animation frames and tasks
 * through native functions bound to globals, and those functions reach the running fixture through
 * one static pointer. A frame callback notes the tick and then calls the timeline, so everything
 * that runs in a tick is listed after its number. Longer scenarios live in script fixtures with
 * golden transcripts, and the others spell out their expectation in place.
 */
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "platform/Clock.h"
#include "platform/FrameDriver.h"
#include "platform/MainLoop.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

using com::tessarine::service::js::WebKitVirtualTimeline;
using com::tessarine::service::js::utils::JSUtilities;
using platform::Clock;

namespace {

const int64 nanosecondsPerMillisecond = 1000000LL;
const int64 guard = 60LL * 1000000000LL; // against a hang only

/*
 The timeline on the headless virtual clock: a frame driver ticks it, so each
 tick after the first advances 16 whole milliseconds unless a test stalls
 the clock. Scripts reach it through test-only globals:
   setTimer(f, delay, repeat) -> id, clearTimer(id), requestFrame(f),
   postTask(name), postUntil(name, times), pause(), resume(), note(text).
 The transcript holds "tick N" before each tick and every note and task.
*/
class WebKitVirtualTimelineTest : public ::testing::Test {
protected:
    WebKitVirtualTimelineTest() : driver(platform::MainLoop::getMain()), frames(0) {}

    // Virtual time is switched on before the timeline exists, so it never sees the system clock.
    // The driver only gets its callback here; no tick happens until runFrames starts it.
    void SetUp() override {
        Clock::useVirtualTime();
        timeline.reset(new WebKitVirtualTimeline(host.context()));
        // The script callbacks are plain functions without a pointer to the fixture, so they find
        // it through this static member. It has to be set before any script runs.
        current = this;
        bind("setTimer", setTimer);
        bind("clearTimer", clearTimer);
        bind("requestFrame", requestFrame);
        bind("postTask", postTask);
        bind("postUntil", postUntil);
        bind("pause", pauseTimeline);
        bind("resume", resumeTimeline);
        bind("note", note);
        driver.setFrameCallback([this] {
            ++frames;
            transcript.push_back("tick " + std::to_string(frames));
            timeline->tick();
        });
    }

    // The driver stops first so that no frame can tick a timeline that is gone. The timeline is
    // destroyed while the host and its script context still exist, and the clock, which is shared
    // by the process, goes back to system time for other tests.
    void TearDown() override {
        driver.stop();
        timeline->clear();
        timeline.reset();
        current = nullptr;
        Clock::useSystemTime();
    }

    void runFrames(int count) {
        // The target is relative to the frames already run, so a test can call this repeatedly and
        // tick numbers keep counting up.
        const int target = frames + count;
        driver.start();
        // A failed assertion leaves only this function, with the driver still running; TearDown
        // stops it in that case.
        ASSERT_TRUE(platform::MainLoop::getMain().runUntil([&] { return frames >= target; }, guard));
        driver.stop();
    }

    // Runs the fixture, then its global "frames" frames.
    void runFixture(const std::string& name) {
        host.evaluateFixture(name + ".js");
        // A fixture that does not set its global "frames" runs no frames at all, since the default
        // is 0.
        runFrames(static_cast<int>(JSUtilities::toNumberOrDefault(host.context(), host.global("frames"), 0)));
    }

    void expectGoldenTranscript(const std::string& name) { testsupport::ExpectGoldenTranscript(name, transcript); }

    void bind(const char* name, JSObjectCallAsFunctionCallback callback) {
        const JSStringRef text = JSStringCreateWithUTF8CString(name);
        JSObjectSetProperty(host.context(), host.globalObject(), text,
                            JSObjectMakeFunctionWithCallback(host.context(), text, callback), 0, nullptr);
        // The name was created here and is owned here, so it is released once the property and the
        // function have been made with it.
        JSStringRelease(text);
    }

    // Reads a missing argument as 0, so setTimer(f) has a delay of 0. An argument that is present
    // but is no number comes back as NaN.
    static double number(JSContextRef ctx, size_t count, const JSValueRef arguments[], size_t index) {
        return index < count ? JSValueToNumber(ctx, arguments[index], nullptr) : 0.0;
    }

    static JSValueRef setTimer(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                               JSValueRef*) {
        const double delay = number(ctx, count, arguments, 1);
        // Converting NaN or an infinity to an integer is undefined in C++, so those delays become
        // 0 before the cast.
        const int32 delayMs = std::isfinite(delay) ? static_cast<int32>(delay) : 0;
        const bool repeat = count > 2 && JSValueToBoolean(ctx, arguments[2]);
        return JSValueMakeNumber(ctx, current->timeline->addCallback(ctx, JSValueToObject(ctx, arguments[0], nullptr),
                                                                     delayMs, repeat));
    }

    // Called without an argument it passes id 0, which belongs to no timer because ids start at 1.
    static JSValueRef clearTimer(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count,
                                 const JSValueRef arguments[], JSValueRef*) {
        current->timeline->removeCallback(static_cast<int32>(number(ctx, count, arguments, 0)));
        return JSValueMakeUndefined(ctx);
    }

    // What the window's requestAnimationFrame does: the function becomes "__requestAnimationFrame".
    static JSValueRef requestFrame(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef arguments[],
                                   JSValueRef*) {
        const JSObjectRef function = JSValueToObject(ctx, arguments[0], nullptr);
        JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "__requestAnimationFrame", function,
                                         false);
        // The function is both stored as a global property and handed to the timeline. A script
        // can therefore replace or delete the property between the request and the tick, which the
        // test on a vanished function relies on.
        current->timeline->setAnimationFrameCallback(ctx, function);
        return JSValueMakeUndefined(ctx);
    }

    static JSValueRef postTask(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef arguments[],
                               JSValueRef*) {
        const std::string name = JSUtilities::valueToString(ctx, arguments[0]);
        // The name is captured by value because the task runs in a later tick, long after this
        // call has returned.
        current->timeline->postTask([name] { current->transcript.push_back("task " + name); });
        return JSValueMakeUndefined(ctx);
    }

    // A task posted until done that notes "name k" the k-th time it runs and is done the times-th.
    static JSValueRef postUntil(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                                JSValueRef*) {
        const std::string name = JSUtilities::valueToString(ctx, arguments[0]);
        const int times = static_cast<int>(number(ctx, count, arguments, 1));
        // The count lives behind a shared pointer so that it survives between ticks, and copies of
        // the function would still share it.
        auto runs = std::make_shared<int>(0);
        current->timeline->postUntilDone([name, times, runs] {
            current->transcript.push_back(name + " " + std::to_string(++*runs));
            // With times 3 the runs note 1, 2 and 3 and the third returns true. A count of 0 or
            // none still runs once, because the comparison comes after the first run.
            return *runs >= times;
        });
        return JSValueMakeUndefined(ctx);
    }

    static JSValueRef pauseTimeline(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[],
                                    JSValueRef*) {
        current->timeline->pause();
        return JSValueMakeUndefined(ctx);
    }

    static JSValueRef resumeTimeline(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[],
                                     JSValueRef*) {
        current->timeline->resume();
        return JSValueMakeUndefined(ctx);
    }

    static JSValueRef note(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                           JSValueRef*) {
        current->transcript.push_back(count > 0 ? JSUtilities::valueToString(ctx, arguments[0]) : std::string());
        return JSValueMakeUndefined(ctx);
    }

    static WebKitVirtualTimelineTest* current;

    // Declared before the timeline and so destroyed after it, which keeps the script context alive
    // for as long as the timeline can use it.
    testsupport::ScriptTestHost host;
    std::unique_ptr<WebKitVirtualTimeline> timeline;
    platform::FrameDriver driver;
    int frames;
    std::vector<std::string> transcript;
};

WebKitVirtualTimelineTest* WebKitVirtualTimelineTest::current = nullptr;

// A timer does not wait for its full delay if the remainder is small. Once 16 ms have passed, a 24
// ms timer has 8 left and runs, while a 25 ms timer has 9 left and waits for the next tick.
TEST_F(WebKitVirtualTimelineTest, TimersFireOnTheTickThatLeavesAtMostEightMilliseconds) {
    runFixture("timeline-delays");
    expectGoldenTranscript("timeline-delays");
}

TEST_F(WebKitVirtualTimelineTest, ATimerRemovedEarlierInTheTickDoesNotRunAndOneAddedWaitsForTheNext) {
    runFixture("timeline-changes-during-a-tick");
    expectGoldenTranscript("timeline-changes-during-a-tick");
}

// The fixture runs the same schedule through the real timeline and through a model kept in script,
// and the two run orders must match exactly.
TEST_F(WebKitVirtualTimelineTest, TimersRunInTheOrderAPlainListOfThemRanThem) {
    runFixture("timeline-against-a-list");
    const std::string real = host.text(host.evaluate("real.ran.join(' ')"));
    EXPECT_EQ(host.text(host.evaluate("model.ran.join(' ')")), real);
    // Two empty lists would also be equal, so this makes sure that the fixture really ran plenty
    // of callbacks from many different timers.
    EXPECT_EQ("true", host.text(host.evaluate("real.ran.length > 200 && Object.keys(real.fired).length > 60")));
}

// A tick's timer work is the timers due in it, however many wait: a hundred thousand timeouts a day away cost
// the ticks before them nothing.
TEST_F(WebKitVirtualTimelineTest, ATickTakesUpOnlyTheTimersDueInIt) {
    // The far timers note 'early' if they ever run, which would break the transcripts below. The
    // 40 ms timer is added before the 33 ms one, so when both are due in one tick the order shows
    // that adding, not delay, decides.
    host.evaluate("for (var i = 0; i < 100000; ++i) setTimer(function () { note('early'); }, 86400000 + i);"
                  "setTimer(function () { note('40 ms, added first'); }, 40);"
                  "setTimer(function () { note('33 ms, added last'); }, 33);"
                  "setTimer(function () { note('every tick'); }, 0, true);");
    // The count covers only timers that ran: the repeating one alone gives 1, and the two timeouts
    // with it give 3. The waiting hundred thousand must not show up in it.
    const struct {
        size_t takenUp;
        std::vector<std::string> ran;
    } ticks[] = {
        {1, {"every tick"}},
        {3, {"40 ms, added first", "33 ms, added last", "every tick"}},
        {1, {"every tick"}},
        {1, {"every tick"}},
    };
    for (const auto& tick : ticks) {
        transcript.clear();
        runFrames(1);
        std::vector<std::string> expected = {"tick " + std::to_string(frames)};
        expected.insert(expected.end(), tick.ran.begin(), tick.ran.end());
        EXPECT_EQ(expected, transcript);
        EXPECT_EQ(tick.takenUp, timeline->timersTakenUpInLastTick()) << "tick " << frames;
    }
}

TEST_F(WebKitVirtualTimelineTest, TheLastAnimationFrameRequestRunsOnceWithTheFrameClock) {
    runFixture("timeline-animation-frames");
    expectGoldenTranscript("timeline-animation-frames");
}

TEST_F(WebKitVirtualTimelineTest, EachTickRunsOnePostedTask) {
    runFixture("timeline-tasks");
    expectGoldenTranscript("timeline-tasks");
}

// A task that waits for something a frame may bring runs in each tick, in the order such tasks were posted, before
// the tick's posted task and without taking its turn, until it is done; none runs while the timeline is paused.
TEST_F(WebKitVirtualTimelineTest, ATaskPostedUntilDoneRunsEachTickBeforeThePostedOneUntilItIsDone) {
    host.evaluate("postUntil('a', 3); postUntil('b', 1); postTask('t1'); postTask('t2');");
    runFrames(1);
    timeline->pause();
    runFrames(2);
    timeline->resume();
    runFrames(3);
    // Task b is done in tick 1 and never returns. Ticks 2 and 3 are frames of the driver in which
    // the paused timeline runs nothing, so a keeps its count and t2 its place until tick 4. By
    // tick 6 nothing is left.
    EXPECT_EQ((std::vector<std::string>{"tick 1", "a 1", "b 1", "task t1", "tick 2", "tick 3", "tick 4", "a 2",
                                        "task t2", "tick 5", "a 3", "tick 6"}),
              transcript);
}

TEST_F(WebKitVirtualTimelineTest, NothingAdvancesWhilePaused) {
    runFixture("timeline-pause");
    timeline->resume();
    runFrames(1); // four frames since the last tick: 66 ms
    expectGoldenTranscript("timeline-pause");
}

TEST_F(WebKitVirtualTimelineTest, AStallAdvancesExactlyOneHundredMilliseconds) {
    // 108 ms fire after a tick of 100 (8 left), 109 ms only on the tick after (9 left).
    const struct {
        int64 stallMs;
    } stalls[] = {{101}, {2000}, {(1LL << 32) + 5}}; // the last one wraps to 5 in 32 bits
    // The first tick has no earlier one to measure from, so it is run before the stalls; each
    // stall then lies between two ticks.
    runFrames(1);
    for (const auto& stall : stalls) {
        transcript.clear();
        host.evaluate("setTimer(function () { note('108'); }, 108); setTimer(function () { note('109'); }, 109);");
        // The clock jumps while the driver is stopped, so the next tick sees the whole gap at once
        // but counts just 100 ms of it. The largest stall is about 4.3e15 ns, which still fits in
        // 64 bits.
        Clock::advance(stall.stallMs * nanosecondsPerMillisecond);
        runFrames(2);
        // Two more frames have run by now, so the tick that took the stall is frames - 1. Both
        // timers are used up by then and the next round starts with none pending.
        const std::vector<std::string> expected = {"tick " + std::to_string(frames - 1), "108",
                                                   "tick " + std::to_string(frames), "109"};
        EXPECT_EQ(expected, transcript) << stall.stallMs;
    }
}

TEST_F(WebKitVirtualTimelineTest, AFrameWhoseFunctionIsGoneIsDroppedWithoutACall) {
    // The property is gone, is a number, or is an object that has a method named call without
    // being a function. None of the three may be called.
    const char* removals[] = {"delete __requestAnimationFrame;", "__requestAnimationFrame = 42;",
                              "__requestAnimationFrame = { call: function () { note('called'); } };"};
    for (const char* removal : removals) {
        transcript.clear();
        host.evaluate("requestFrame(function () { note('frame'); });");
        // The removal comes after the request and before the tick, so the timeline still has a
        // frame pending but finds no function for it.
        host.evaluate(removal);
        runFrames(1);
        // Restoring the function later runs nothing: the request was used up.
        host.evaluate("__requestAnimationFrame = function () { note('late'); };");
        runFrames(1);
        const std::vector<std::string> expected = {"tick " + std::to_string(frames - 1),
                                                   "tick " + std::to_string(frames)};
        EXPECT_EQ(expected, transcript) << removal;
    }
}

TEST_F(WebKitVirtualTimelineTest, IdsCountUpFromOneAndAnUnknownIdIsIgnored) {
    // The inner parentheses clear timer 1 and the unknown 99 first and then yield the new id. That
    // id is 3, so clearing a timer does not free its number for reuse.
    EXPECT_EQ("1,2,3", host.text(host.evaluate("var f = function () {}; [setTimer(f, 5), setTimer(f, 5, true), "
                                               "(clearTimer(1), clearTimer(99), setTimer(f, 5))].join()")));
}

TEST_F(WebKitVirtualTimelineTest, AScriptExceptionIsLoggedAndTheTickGoesOn) {
    host.beginLogCapture();
    // Both timers are due in the same tick and the throwing one was added first, so the second
    // note proves that the exception stopped neither the tick nor the timers after it.
    host.evaluate("setTimer(function () { throw new Error('first'); }, 0);"
                  "setTimer(function () { note('second'); }, 0);");
    runFrames(1);
    const std::string log = host.endLogCapture();
    EXPECT_NE(std::string::npos, log.find("Tag: 'timer'): Error: first")) << log;
    EXPECT_EQ((std::vector<std::string>{"tick 1", "second"}), transcript);
}

TEST_F(WebKitVirtualTimelineTest, ClearDropsTimersAndTasks) {
    host.evaluate("setTimer(function () { note('timer'); }, 0); postTask('task'); postUntil('waiting', 2);");
    // All three kinds of work are queued when the timeline is cleared. It can still be ticked
    // afterwards, and the two ticks find nothing to run.
    timeline->clear();
    runFrames(2);
    EXPECT_EQ((std::vector<std::string>{"tick 1", "tick 2"}), transcript);
}

} // namespace
