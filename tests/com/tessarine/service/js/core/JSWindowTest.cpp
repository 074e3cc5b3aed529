/*
 * Checks what a script sees of the window: its listeners, timers, animation frames, sizes, sensors
 * and network events. The plain tests need only a script host, while the WindowTest fixture puts
 * an application with sensor doubles and fake system information behind the script context and
 * runs on virtual time. Many tests evaluate a fixture script, advance the clock frame by frame,
 * tick the timeline and compare the captured log with a golden transcript; others evaluate short
 * scripts and compare numbers or text. Native callbacks bound as script globals reach the running
 * fixture through one static pointer, set once the host exists and cleared after the host is gone.
 * The clock and the application instance are global to the process, so the fixture puts both back
 * when it ends.
 */
#include "com/tessarine/service/js/core/JSWindow.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/input/AbstractAccelerometer.h"
#include "com/tessarine/core/input/AbstractGyroscope.h"
#include "com/tessarine/core/input/AccelerometerEvent.h"
#include "com/tessarine/core/input/GyroscopeEvent.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/JSTimer.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "platform/Clock.h"
#include "support/FakeSystemInfo.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"
#include "support/TestApplication.h"

using com::tessarine::service::js::SPWebKitNode;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSTimer;
using com::tessarine::service::js::core::JSWindow;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// 16 × 1,000,000 ns is one frame of 16 ms. The clock advances by this much per frame, and the
// animation frame test expects the same step between its timestamps.
const int64 frameNanoseconds = 16LL * 1000000LL;

// dispatchOnWindow(type): the window node dispatches a default event of the type, as native code does.
JSValueRef dispatchOnWindow(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                            JSValueRef*) {
    // The node is looked up at each call rather than kept, and without a window or an argument
    // nothing is dispatched.
    const SPWebKitNode window = WebKitContext::getInstance()->getWindowNode();
    if (window && count > 0) {
        window->dispatchEvent(JSUtilities::valueToString(ctx, arguments[0]));
    }
    return JSValueMakeUndefined(ctx);
}

TEST(JSWindowTest, TheGlobalObjectIsTheWindowWithItsListenersAndTheIllegalConstructors) {
    testsupport::ScriptTestHost host;
    // Bound before the fixture is evaluated, so that the script can call it from its first
    // statement.
    JSUtilities::setPropertyAsObject(host.context(), host.globalObject(), "dispatchOnWindow",
                                     JSObjectMakeFunctionWithCallback(host.context(), nullptr, dispatchOnWindow),
                                     false);
    // Capture starts before the script, so what its top level logs belongs to the transcript as
    // well.
    host.beginLogCapture();
    host.evaluateFixture("window.js");
    testsupport::ExpectGoldenTranscript("window", testsupport::ScriptTestHost::consoleTranscript(host.endLogCapture()));
}

TEST(JSWindowTest, OnlyTheGlobalObjectYieldsTheWindowNode) {
    testsupport::ScriptTestHost host;
    const JSContextRef ctx = host.context();
    const SPWebKitNode window = JSWindow::getWindowNode(ctx, host.globalObject());
    // An assertion, not an expectation: the lines below dereference the node.
    ASSERT_TRUE(window);
    EXPECT_EQ("window", window->getTagName());
    EXPECT_EQ(window, WebKitContext::getInstance()->getWindowNode());
    // The link holds both ways: the global object leads to the node, and the node leads back to
    // the same object.
    EXPECT_EQ(host.globalObject(), window->getJSObject());
    EXPECT_TRUE(window->isEventSupported("orientationchange"));
    EXPECT_TRUE(window->isEventSupported("touchstart"));
    EXPECT_FALSE(window->isEventSupported("online"));
    // The document, a plain object and null each give an empty node, so a caller has to test the
    // result before using it.
    EXPECT_FALSE(JSWindow::getWindowNode(ctx, host.globalAsObject("document")));
    EXPECT_FALSE(JSWindow::getWindowNode(ctx, JSObjectMake(ctx, nullptr, nullptr)));
    EXPECT_FALSE(JSWindow::getWindowNode(ctx, nullptr));
    // Called on another object, the window's functions find no window and do nothing.
    EXPECT_EQ("undefined",
              host.text(host.evaluate("addEventListener.call(document.createEvent('Event'), 'load', function () {})")));
}

TEST(JSWindowTest, ThePlaceholderConstructorsOnlyRefuse) {
    testsupport::ScriptTestHost host;
    for (const char* name : {"DeviceOrientationEvent", "DeviceMotionEvent", "HTMLVideoElement"}) {
        // The script's value is its own verdict: 'made' if the constructor returned, otherwise the
        // type and text of what was thrown. The expected "string Illegal constructor" means that a
        // bare string is thrown; an Error object would read "object Error: ...".
        const std::string probe = std::string("try { new ") + name + "(); 'made' } catch (e) { typeof e + ' ' + e }";
        EXPECT_EQ("string Illegal constructor", host.text(host.evaluate(probe))) << name;
        // Refusing construction must not hide the name: scripts that test for a feature with "in"
        // still find it.
        EXPECT_EQ("true", host.text(host.evaluate(std::string("'") + name + "' in window"))) << name;
    }
}

// A sensor that starts and stops as asked and reports what the test emits.
template <typename Base> class SensorDouble : public Base {
public:
    // start() and stop() only set the flag. Emitting does not look at it, so a test can send a
    // sample through a stopped sensor and see whether a listener is still attached.
    void start() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() override { return running; }
    bool running = false;
};

class GyroscopeDouble : public SensorDouble<com::tessarine::core::input::AbstractGyroscope> {
public:
    // The event carries its sender by shared_from_this(), so the double must be owned by a
    // shared_ptr, as the fixture's make_shared sees to; one on the stack would not do.
    void emit(double x, double y, double z) {
        notifyGyroscopeListeners(
            std::make_shared<com::tessarine::core::input::GyroscopeEvent>(shared_from_this(), x, y, z));
    }
};

class AccelerometerDouble : public SensorDouble<com::tessarine::core::input::AbstractAccelerometer> {
public:
    // As with the gyroscope's, the double must be owned by a shared_ptr before it emits.
    void emit(double x, double y, double z) {
        notifyAccelerometerListeners(
            std::make_shared<com::tessarine::core::input::AccelerometerEvent>(shared_from_this(), x, y, z));
    }
};

// A view of width × height points at a content scale, with sensor doubles, dialogs that only log and a fake
// system information.
class WindowTestApplication : public testsupport::TestApplication {
public:
    // The product is cut to a whole number: 320 points at a scale of 2 give 640 pixels.
    uint32 getWidthInPixels() override { return static_cast<uint32>(static_cast<float32>(width) * contentScale); }
    uint32 getHeightInPixels() override { return static_cast<uint32>(static_cast<float32>(height) * contentScale); }

    // May be changed in the middle of a test, as the pixel sizes are worked out anew at each call.
    float32 contentScale = 1;
    using Application::accelerometer;
    using Application::guiCreator;
    using Application::gyroscope;
};

/*
 The window in the real global context, its timeline ticked by frames of
 16 ms of virtual time. Fixture scripts log with console.log; the transcript
 is the log with "frame N" before each frame. Test-only globals:
   emitGyroscope(x, y, z), emitAccelerometer(x, y, z): a sample of a double;
   sensors(): "gyroscope on|off, accelerometer on|off";
   setNetworkReachable(flag): the fake system information's change.
*/
class WindowTest : public ::testing::Test {
protected:
    WindowTest()
        : application(std::make_shared<WindowTestApplication>()), info(std::make_shared<testsupport::FakeSystemInfo>()),
          gyroscope(std::make_shared<GyroscopeDouble>()), accelerometer(std::make_shared<AccelerometerDouble>()) {
        // Virtual time comes first, so that nothing set up below starts out on the system's clock.
        platform::Clock::useVirtualTime();
        com::tessarine::core::framework::Application::setInstance(application);
        application->createPlatformLayer();
        // The doubles are assigned after createPlatformLayer(), so they stand whatever that call
        // puts in these members.
        application->systemInfo = info;
        application->gyroscope = gyroscope;
        application->accelerometer = accelerometer;
        application->guiCreator = std::make_shared<ios::com::tessarine::core::gui::IOSGUICreator>();
        application->width = 320;
        application->height = 480;
        // The script host comes only once the application is complete, since the window made with
        // it works against this application. The bindings below need its context in turn.
        host.reset(new testsupport::ScriptTestHost());
        current = this;
        bind("emitGyroscope", emitGyroscope);
        bind("emitAccelerometer", emitAccelerometer);
        bind("sensors", sensors);
        bind("setNetworkReachable", setNetworkReachable);
    }

    ~WindowTest() override {
        // The host goes first, while the application, the doubles and the current pointer are
        // still there for whatever its teardown calls. Left to the member's own destructor, it
        // would go only after the instance had been cleared.
        host.reset();
        current = nullptr;
        com::tessarine::core::framework::Application::setInstance(nullptr);
        // The clock's mode outlives the fixture; without this a later test in the same process
        // would start on virtual time.
        platform::Clock::useSystemTime();
    }

    // Time moves before the tick, so the first frame already sees 16 ms gone by. The frame number
    // carries on from one call to the next within a test.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            std::cout << "frame " << ++frames << std::endl;
            platform::Clock::advance(frameNanoseconds);
            WebKitContext::getInstance()->getVirtualTimeline()->tick();
        }
    }

    // Runs the fixture name.js and its global "frames" frames, and compares the transcript with name's golden one.
    void expectGoldenRun(const std::string& name) {
        host->beginLogCapture();
        host->evaluateFixture(name + ".js");
        // The script decides how long it runs by setting the global "frames"; the default of 0
        // runs no frame at all.
        runFrames(static_cast<int>(JSUtilities::toNumberOrDefault(host->context(), host->global("frames"), 0)));
        // finish() is optional. It runs after the last frame but within the capture, so what it
        // logs closes the transcript.
        host->evaluate("if (typeof finish === 'function') finish();");
        testsupport::ExpectGoldenTranscript(name,
                                            testsupport::ScriptTestHost::consoleTranscript(host->endLogCapture()));
    }

    // The script may hold statements too, its last value being the result, as in "innerWidth = 5;
    // innerWidth". The fallback of -1 is a value no test here expects, so a failed conversion
    // shows as a mismatch.
    double number(const char* script) {
        return JSUtilities::toNumberOrDefault(host->context(), host->evaluate(script), -1);
    }

    // The function is made without a name of its own; the global property alone names it for
    // scripts. The host must exist before this is called.
    void bind(const char* name, JSObjectCallAsFunctionCallback callback) {
        JSUtilities::setPropertyAsObject(host->context(), host->globalObject(), name,
                                         JSObjectMakeFunctionWithCallback(host->context(), nullptr, callback), false);
    }

    // A missing argument counts as 0. With no place given for an exception, a value that cannot be
    // converted comes out as NaN.
    static double argument(JSContextRef ctx, size_t count, const JSValueRef arguments[], size_t index) {
        return index < count ? JSValueToNumber(ctx, arguments[index], nullptr) : 0.0;
    }

    static JSValueRef emitGyroscope(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count,
                                    const JSValueRef arguments[], JSValueRef*) {
        current->gyroscope->emit(argument(ctx, count, arguments, 0), argument(ctx, count, arguments, 1),
                                 argument(ctx, count, arguments, 2));
        return JSValueMakeUndefined(ctx);
    }

    static JSValueRef emitAccelerometer(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count,
                                        const JSValueRef arguments[], JSValueRef*) {
        current->accelerometer->emit(argument(ctx, count, arguments, 0), argument(ctx, count, arguments, 1),
                                     argument(ctx, count, arguments, 2));
        return JSValueMakeUndefined(ctx);
    }

    // Reads the doubles' flags, so a script can log whether adding or removing a listener has
    // started or stopped a sensor.
    static JSValueRef sensors(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
        const std::string state = std::string("gyroscope ") + (current->gyroscope->running ? "on" : "off") +
                                  ", accelerometer " + (current->accelerometer->running ? "on" : "off");
        return JSUtilities::makeJSString(ctx, state);
    }

    static JSValueRef setNetworkReachable(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count,
                                          const JSValueRef arguments[], JSValueRef*) {
        // The count is tested first, so a call without an argument never reads arguments[0] and
        // means "not reachable".
        current->info->setNetworkReachable(count > 0 && JSValueToBoolean(ctx, arguments[0]));
        return JSValueMakeUndefined(ctx);
    }

    // The callbacks are plain C functions with no room for a fixture pointer, so they find it
    // here. It allows one live fixture at a time.
    static WindowTest* current;

    // The same objects are handed to the application and kept here under their concrete types, so
    // a test can change what the application reports and read what was done to it.
    const std::shared_ptr<WindowTestApplication> application;
    const std::shared_ptr<testsupport::FakeSystemInfo> info;
    const std::shared_ptr<GyroscopeDouble> gyroscope;
    const std::shared_ptr<AccelerometerDouble> accelerometer;
    std::unique_ptr<testsupport::ScriptTestHost> host;
    int frames = 0;
};

WindowTest* WindowTest::current = nullptr;

TEST_F(WindowTest, TimersAnswerHandlesAndFireOnTheVirtualFrames) {
    // The host outlives the run, so the handles the script left in its globals can still be read
    // below.
    expectGoldenRun("window-timers");
    // Ids count from 1 over both kinds; refused calls take none.
    const JSContextRef ctx = host->context();
    EXPECT_EQ(1, JSTimer::getTimerId(ctx, host->globalAsObject("first")));
    EXPECT_EQ(2, JSTimer::getTimerId(ctx, host->globalAsObject("second")));
    EXPECT_EQ(3, JSTimer::getTimerId(ctx, host->globalAsObject("interval")));
    EXPECT_EQ(4, JSTimer::getTimerId(ctx, host->globalAsObject("afterRefused")));
    // An object that is no timer gives 0, which no timer has, as ids begin at 1.
    EXPECT_EQ(0, JSTimer::getTimerId(ctx, host->globalObject()));
}

// A delay beyond the signed 32-bit range saturates: 2^31, 2^32 + 5 and Infinity wait the longest, 2^31 - 1 ms (where
// browsers wrap them and run 2^31 at once); NaN and every negative delay, the most negative too, run at the next
// frame. Each delay not taken as given is named in a WARNING.
TEST_F(WindowTest, DelaysBeyondThe32BitRangeSaturate) {
    const struct {
        // Script source, pasted into the setTimeout call as it stands, so it can be an expression.
        const char* delay;
        int ranAtFrame; // 0: not within the frames run
        // The text after the "setTimeout: " prefix, or nullptr where no warning may appear. 2 **
        // 31 - 0.5 belongs to the latter: it is above 2147483647 but still below 2 ** 31, and is
        // taken quietly, like the fraction in 40.9.
        const char* warning;
    } cases[] = {
        {"2 ** 31", 0, "the delay 2.14748e+09 ms is beyond the longest; 2147483647 ms is used"},
        {"2 ** 32 + 5", 0, "the delay 4.29497e+09 ms is beyond the longest; 2147483647 ms is used"},
        {"1e12", 0, "the delay 1e+12 ms is beyond the longest; 2147483647 ms is used"},
        {"Infinity", 0, "the delay inf ms is beyond the longest; 2147483647 ms is used"},
        {"2 ** 31 - 1", 0, nullptr},
        {"2 ** 31 - 0.5", 0, nullptr},
        {"NaN", 1, "the delay is not a number; 0 ms is used"},
        {"-50", 1, "the delay -50 ms is negative; 0 ms is used"},
        {"-(2 ** 31) - 1", 1, "the delay -2.14748e+09 ms is negative; 0 ms is used"},
        {"-Infinity", 1, "the delay -inf ms is negative; 0 ms is used"},
        {"0", 1, nullptr},
        {"40.9", 2, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.delay);
        host->beginLogCapture();
        host->evaluate(std::string("var runs = 0; var timer = setTimeout(function () { ++runs; }, ") + each.delay +
                       ");");
        int ranAtFrame = 0;
        // Six frames cover 96 ms, and the loop goes on after the timer has run: a timeout that
        // fired again would push runs past the 1 expected below.
        for (int frame = 1; frame <= 6; ++frame) {
            runFrames(1);
            // Only the first frame in which the count is above 0 is recorded.
            if (ranAtFrame == 0 && number("runs") > 0) {
                ranAtFrame = frame;
            }
        }
        // The saturated timers are still waiting at this point; clearing them keeps them out of
        // the cases that follow.
        host->evaluate("clearTimeout(timer);");
        const std::vector<std::string> transcript =
            testsupport::ScriptTestHost::consoleTranscript(host->endLogCapture());
        EXPECT_EQ(each.ranAtFrame, ranAtFrame);
        EXPECT_EQ(each.ranAtFrame == 0 ? 0 : 1, number("runs"));
        std::vector<std::string> warnings;
        for (const std::string& line : transcript) {
            // "QPLX_LOG_WARNING" is 16 characters long; the "frame N" lines and other levels are
            // passed over.
            if (line.compare(0, 16, "QPLX_LOG_WARNING") == 0) {
                warnings.push_back(line);
            }
        }
        // The whole list is compared, so a second warning fails the case just as a missing one
        // does.
        EXPECT_EQ(each.warning == nullptr
                      ? std::vector<std::string>()
                      : std::vector<std::string>{std::string("QPLX_LOG_WARNING: [JS] setTimeout: ") + each.warning},
                  warnings);
    }
}

TEST_F(WindowTest, AnimationFramesRunTheLastRequestFromTheGlobalObject) {
    expectGoldenRun("window-frames");
}

// One animation frame waits at a time, the last one asked for: of two animation loops (an engine's and the page's own)
// only the one that asked last runs, and the other, never called again, never asks again.
TEST_F(WindowTest, OfTwoAnimationLoopsOnlyTheLastOneAskedForRuns) {
    // loop() makes one step function per name; each step counts itself in the global runs and asks
    // for the next frame.
    host->evaluate("var runs;"
                   "function loop(name) { return function step() { ++runs[name]; requestAnimationFrame(step); }; }");
    const struct {
        const char* name;
        const char* atStart;
        const char* afterTwoFrames;
        // In the third case the engine runs in frames 1 and 2 and asks again; the page's request
        // then takes the place of that one, so frames 3 to 5 are the page's: 2 and 3. Started
        // together, the page's request replaces the engine's before any frame, hence 0 and 5.
        int engineRuns; // of five frames
        int pageRuns;
    } cases[] = {
        {"one loop runs every frame", "requestAnimationFrame(loop('engine'));", "", 5, 0},
        {"two loops started together", "requestAnimationFrame(loop('engine')); requestAnimationFrame(loop('page'));",
         "", 0, 5},
        {"the page's loop started while the engine's runs", "requestAnimationFrame(loop('engine'));",
         "requestAnimationFrame(loop('page'));", 2, 3},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        host->evaluate(std::string("runs = {engine: 0, page: 0};") + each.atStart);
        runFrames(2);
        host->evaluate(each.afterTwoFrames);
        runFrames(3);
        EXPECT_EQ(each.engineRuns, number("runs.engine"));
        EXPECT_EQ(each.pageRuns, number("runs.page"));
        // The last step has asked again, so a request is still waiting; it is withdrawn so that no
        // step of this case counts in the next one's runs.
        host->evaluate("cancelRequestAnimationFrame();");
    }
}

// Headless, the animation frame is handed the frame clock that performance.now() reads in that frame: the same
// numbers in every run, one frame apart, so that an engine timing its frames by it draws alike every time. In a
// window it is the system's time, as Date.now() reads it.
TEST_F(WindowTest, TheAnimationFrameIsHandedTheFrameClockHeadlessAndTheSystemsTimeInAWindow) {
    host->evaluate("var times = [], clocks = [];"
                   "function step(t) { times.push(t); clocks.push(performance.now()); requestAnimationFrame(step); }"
                   "requestAnimationFrame(step);");
    runFrames(4);
    ASSERT_EQ(4, number("times.length"));
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        const std::string index = std::to_string(frame);
        // Compared exactly: both numbers were taken within one step and must be the same reading,
        // not just close.
        EXPECT_EQ(number(("clocks[" + index + "]").c_str()), number(("times[" + index + "]").c_str()));
        if (frame > 0) {
            // 16,000,000 / 1e6 gives 16 ms. The difference of two doubles may be rounded, so this
            // comparison allows for the last digits.
            EXPECT_DOUBLE_EQ(static_cast<double>(frameNanoseconds) / 1e6,
                             number(("times[" + index + "] - times[" + std::to_string(frame - 1) + "]").c_str()));
        }
    }
    platform::Clock::useSystemTime();
    // The step asked for in the fourth frame is still waiting, so a single tick runs it. Emptying
    // times first makes times[0] that frame's value.
    host->evaluate("times = []; var before = Date.now();");
    // Ticked directly, because runFrames() would also advance the virtual clock that this part has
    // just left.
    WebKitContext::getInstance()->getVirtualTimeline()->tick();
    ASSERT_EQ(1, number("times.length"));
    // The frame's time must lie between two readings of Date.now(), with 1 ms of slack on either
    // side, as Date.now() gives whole milliseconds.
    EXPECT_LE(number("before - 1"), number("times[0]"));
    EXPECT_GE(number("Date.now() + 1"), number("times[0]"));
    host->evaluate("cancelRequestAnimationFrame();");
}

TEST_F(WindowTest, SizesFollowTheViewTheContentScaleAndTheInterfaceOrientation) {
    application->contentScale = 2;
    info->screenScale = 2;
    EXPECT_EQ(640, number("innerWidth"));
    EXPECT_EQ(960, number("innerHeight"));
    // Assigning is ignored without an error: the property still answers 2 after being set to 3,
    // and innerWidth below behaves alike.
    EXPECT_EQ(2, number("devicePixelRatio = 3; devicePixelRatio"));
    EXPECT_EQ(640, number("innerWidth = 5; innerWidth"));
    // A viewport 320 page units wide: two pixels per unit.
    WebKitContext::getInstance()->applyViewportMeta({{"width", "320"}});
    // 640 pixels at two per unit are 320 units across, and the same factor takes the height from
    // 960 to 480.
    EXPECT_EQ(320, number("innerWidth"));
    EXPECT_EQ(480, number("innerHeight"));

    const struct {
        uint32 interfaceOrientation;
        // Four single values map to an angle; 0 and 12 (4 and 8 together) match none of them and
        // fall back to 0.
        double degrees;
    } orientations[] = {{1, 0}, {2, 180}, {4, -90}, {8, 90}, {0, 0}, {12, 0}};
    for (const auto& orientation : orientations) {
        info->orientation = orientation.interfaceOrientation;
        // No event is sent between the change and the read, so the property has to follow the
        // system information each time it is read.
        EXPECT_EQ(orientation.degrees, number("orientation")) << orientation.interfaceOrientation;
    }
}

TEST_F(WindowTest, Base64AndAlertKeepEveryByte) {
    expectGoldenRun("window-base64-alert");
}

// The doubles make no samples by themselves, so the script drives the whole run through
// emitGyroscope() and emitAccelerometer() and logs sensors() to show their state.
TEST_F(WindowTest, SensorsStartAndStopWithTheirListenersAndMotionWaitsForBothSamples) {
    expectGoldenRun("window-sensors");
}

TEST_F(WindowTest, EndingTheContextLeavesAndStopsTheSensors) {
    host->evaluate("addEventListener('devicemotion', function () {});");
    // One devicemotion listener is enough to start both sensors, since a motion event is made from
    // a sample of each.
    ASSERT_TRUE(gyroscope->running && accelerometer->running);
    // Ends the context while the host still exists; the fixture's destructor then takes down a
    // host whose context has already ended.
    WebKitContext::getInstance()->endGlobalContext();
    EXPECT_FALSE(gyroscope->running || accelerometer->running);
    // Samples after the end reach nothing.
    gyroscope->emit(1, 2, 3);
    // The doubles emit although they are stopped, so a listener left behind would be called here,
    // after its context has ended.
    accelerometer->emit(1, 2, 3);
    // The end must also take the window off the system information's list, or a later network
    // change would reach a context that is gone.
    EXPECT_TRUE(info->networkListeners.empty());
}

// The window's own functions are read-only, its listener functions not: strict code that assigns a read-only one
// gets a TypeError, sloppy code is ignored, and the host's function stays; a listener function is replaced. The first
// assignment comes before any read of the function, as in a script that installs its own.
TEST_F(WindowTest, TheWindowsOwnFunctionsAreReadOnlyAndItsListenerFunctionsNot) {
    const struct {
        const char* name;
        bool readOnly;
    } cases[] = {
        {"alert", true},          {"setInterval", true},   {"setTimeout", true},
        {"clearInterval", true},  {"clearTimeout", true},  {"getComputedStyle", true},
        {"scrollTo", true},       {"postMessage", true},   {"btoa", true},
        {"atob", true},           {"requestAnimationFrame", true}, {"cancelRequestAnimationFrame", true},
        {"addEventListener", false}, {"removeEventListener", false},
    };
    for (const auto& each : cases) {
        const std::string name = each.name;
        // state() tells three outcomes apart: 'replaced' when the property is the script's own
        // function, 'kept' when its text still says "native code", and 'lost' for anything else.
        // For a read-only name the first strict assignment throws, so the catch gives "TypeError,
        // kept" and the sloppy assignment after it adds "; kept". The outer function keeps mine
        // and strict from becoming properties of the window under test.
        const std::string outcome = host->text(host->evaluate(
            "(function () {\n"
            "    var mine = function () {};\n"
            "    function state() {\n"
            "        return window." + name + " === mine ? 'replaced' :\n"
            "            /native code/.test(String(window." + name + ")) ? 'kept' : 'lost';\n"
            "    }\n"
            "    var strict;\n"
            "    try {\n"
            "        (function () { 'use strict'; window." + name + " = mine; self." + name + " = mine; " + name +
            " = mine; })();\n"
            "        strict = state();\n"
            "    } catch (e) {\n"
            "        strict = (e instanceof TypeError ? 'TypeError, ' : String(e) + ', ') + state();\n"
            "    }\n"
            "    (function () { window." + name + " = mine; })();\n"
            "    return strict + '; ' + state();\n"
            "})()"));
        EXPECT_EQ(each.readOnly ? "TypeError, kept; kept" : "replaced; replaced", outcome) << name;
    }
}

// The script causes the changes itself through setNetworkReachable(), which passes them to the
// fake system information the window listens to.
TEST_F(WindowTest, NetworkChangesReachDocumentWindowAndBodyWithoutAnArgument) {
    expectGoldenRun("window-network");
}

TEST_F(WindowTest, BadInputIsLoggedAndNothingBreaks) {
    expectGoldenRun("window-bad-input");
}

} // namespace
