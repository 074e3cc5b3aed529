// A service for the program's own tests: it answers the rotation questions,
// asks for a frame period, counts ticks, draws a green rectangle in every
// frame, and tells on standard output every notice it hears, so that a test
// can read the run from the program's output.
//
// Two environment variables make it misbehave on purpose:
// - SHELLTEST_PAUSE=<tick>:<milliseconds> stops the frames through the GL
//   context at that tick and starts them again with a call delayed by that
//   long;
// - SHELLTEST_THROW_ON_LAUNCH=std|other throws a std::exception, or something
//   that is not one, from applicationLaunched;
// - SHELLTEST_BACKGROUND=<milliseconds> starts, at launch, background work
//   that asks the main thread for a call every few milliseconds for that long,
//   then says "background done";
// - SHELLTEST_TERMINATE_AT=<tick> sends the program SIGTERM at that tick;
// - SHELLTEST_SIGNAL_AT=<tick>:<signal number> sends the program that signal at that tick;
// - SHELLTEST_SOUND=<file> loads that sound file of the package at launch,
//   plays it once loaded, and tells the tick at which it played and ended.
// - SHELLTEST_TOUCHES=1 tells, with the tick count, every touch and tap the
//   application's input reports; SHELLTEST_TOUCH_LAYER_OFF=<tick> and
//   SHELLTEST_TOUCH_LAYER_ON=<tick> switch the touch layer "PevrixJSView" at
//   those ticks; SHELLTEST_TOUCH_THROW=1 throws from the touch-start listener.
//
// As the decision maker it tells every URL it is asked to open, and opens it.

#include <GLES2/gl2.h>

#include <csignal>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ApplicationDecisionMaker.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/input/GestureListener.h"
#include "com/tessarine/core/input/Input.h"
#include "com/tessarine/core/input/TouchListener.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "platform/Clock.h"
#include "vantro/audio/Audio.h"
#include "vantro/audio/AudioLoadObserver.h"
#include "vantro/audio/AudioSystem.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;

// Plays a sound as soon as it has loaded, and tells the ticks at which it started and ended.
class SoundPlayer : public vantro::audio::AudioLoadObserver {
public:
    explicit SoundPlayer(const uint32& ticks) : ticks(ticks) {}
    void audioLoadedMetadata(const vantro::audio::FileInfo&) override {}
    void audioLoaded(const std::shared_ptr<vantro::audio::Audio>& audio) override {
        const uint32& counted = ticks;
        audio->setEndedCallback([&counted]() {
            std::printf("shelltest: sound ended at tick %u\n", counted);
            std::fflush(stdout);
        });
        audio->play();
        std::printf("shelltest: sound playing at tick %u\n", ticks);
        std::fflush(stdout);
    }
    void audioLoadError(const std::string& name, const SPError& error) override {
        std::printf("shelltest: sound %s failed: %s\n", name.c_str(), error->getMessage().c_str());
        std::fflush(stdout);
    }

private:
    const uint32& ticks;
};

// Touches: tells every touch and tap of the application's input.
class TouchTeller : public input::TouchListener, public input::GestureListener {
public:
    explicit TouchTeller(const uint32& ticks) : ticks(ticks) {}

    void touchesBegan(const input::SPTouchEvent& event) override {
        tellTouches("start", event);
        const char* const fail = std::getenv("SHELLTEST_TOUCH_THROW");
        if (fail != nullptr && std::string(fail) == "1") {
            throw std::runtime_error("touch listener failed on purpose");
        }
    }
    void touchesMoved(const input::SPTouchEvent& event) override { tellTouches("move", event); }
    void touchesEnded(const input::SPTouchEvent& event) override { tellTouches("end", event); }
    void touchesCancelled(const input::SPTouchEvent& event) override { tellTouches("cancel", event); }
    void onSingleTap(const input::SPGestureEvent& event) override { tellTap("tap", event); }
    void onDoubleTap(const input::SPGestureEvent& event) override { tellTap("double", event); }
    SPClass getClass() const override { return input::TouchListener::classObject; }

    // The layer switches the environment asks for at this tick.
    static void switchLayer(uint32 tick) {
        for (const char* variable : {"SHELLTEST_TOUCH_LAYER_OFF", "SHELLTEST_TOUCH_LAYER_ON"}) {
            unsigned at = 0;
            const char* const value = std::getenv(variable);
            if (value != nullptr && std::sscanf(value, "%u", &at) == 1 && at == tick) {
                const auto input = Application::getInstance()->getInput();
                if (std::string(variable) == "SHELLTEST_TOUCH_LAYER_ON") {
                    input->enableTouchLayer("PevrixJSView");
                } else {
                    input->disableTouchLayer("PevrixJSView");
                }
            }
        }
    }

private:
    void tellTouches(const char* phase, const input::SPTouchEvent& event) const {
        std::string text;
        for (const input::SPTouch& touch : event->getTouches()) {
            text += " " + std::to_string(touch->getId()) + "@" + position(touch->getPosition());
        }
        text += " all";
        for (const input::SPTouch& touch : event->getAllTouches()) {
            text += " " + std::to_string(touch->getId());
        }
        std::printf("shelltest: tick %u %s%s\n", ticks, phase, text.c_str());
        std::fflush(stdout);
    }
    void tellTap(const char* kind, const input::SPGestureEvent& event) const {
        std::printf("shelltest: tick %u %s %s\n", ticks, kind, position(event->getPosition()).c_str());
        std::fflush(stdout);
    }
    static std::string position(const Point2D& point) {
        char text[64];
        std::snprintf(text, sizeof(text), "%g,%g", point.x, point.y);
        return text;
    }

    const uint32& ticks;
};

class TickingDecisionMaker : public ApplicationAdapter, public Service, public ApplicationDecisionMaker {
    QPLX_CLASS_OBJECT
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "shell-test"; }

    void init(const SPServiceContext& context) override {
        const Float64 defaultPeriod(1.0 / 60.0);
        const float64 period = context->getCheckedDefaultValue<Float64>("framePeriod", defaultPeriod)->float64Value();
        Application::getInstance()->setFrameInterval(static_cast<float32>(period));
        tell("init");
    }
    void end() override {
        // Services may still reach the GL context when they end.
        const std::shared_ptr<util::GLContext> context = Application::getInstance()->getGLContext();
        std::printf("shelltest: drawable %ux%u at end\n", context->getBackingWidth(), context->getBackingHeight());
        std::fflush(stdout);
        tell("end");
    }
    void dependenciesSolved(const SPServiceContext&) override {}

    void applicationLaunched(const SPApplicationEvent&) override {
        tell("launched");
        unsigned backgroundMilliseconds = 0;
        const char* const background = std::getenv("SHELLTEST_BACKGROUND");
        if (background != nullptr && std::sscanf(background, "%u", &backgroundMilliseconds) == 1) {
            startBackgroundWork(backgroundMilliseconds);
        }
        const char* const soundFile = std::getenv("SHELLTEST_SOUND");
        if (soundFile != nullptr) {
            const auto audioSystem = Application::getInstance()->getMusicAndSound();
            sound = audioSystem->createAudio();
            soundPlayer = std::make_shared<SoundPlayer>(ticks);
            audioSystem->loadAudio(sound, soundFile, io::FileSystem::APP_STORAGE, soundPlayer);
        }
        const char* const touches = std::getenv("SHELLTEST_TOUCHES");
        if (touches != nullptr && std::string(touches) == "1") {
            touchTeller = std::make_shared<TouchTeller>(ticks);
            Application::getInstance()->getInput()->addTouchListener(touchTeller);
            Application::getInstance()->getInput()->addGestureListener(touchTeller);
        }
        const char* const kind = std::getenv("SHELLTEST_THROW_ON_LAUNCH");
        if (kind != nullptr && std::string(kind) == "std") {
            throw std::runtime_error("launch failed on purpose");
        }
        if (kind != nullptr && std::string(kind) == "other") {
            throw 42;
        }
    }
    void applicationActivated(const SPApplicationEvent&) override { tell("activated"); }
    void applicationDeactivating(const SPApplicationEvent&) override { tell("deactivating"); }
    void applicationSuspended(const SPApplicationEvent&) override { tell("suspended"); }
    void applicationActivatingFromSuspension(const SPApplicationEvent&) override { tell("activating"); }
    void applicationFinished(const SPApplicationEvent&) override {
        std::printf("shelltest: ticks %u\n", ticks);
        tell("finished");
    }
    void applicationEvent(const SPApplicationEvent& event) override {
        std::printf("shelltest: event %u\n", static_cast<unsigned>(event->getType()));
        std::fflush(stdout);
    }
    void applicationTick(const SPApplicationEvent&) override {
        ++ticks;
        drawRectangle();
        TouchTeller::switchLayer(ticks);
        unsigned pauseTick = 0;
        unsigned pauseMilliseconds = 0;
        const char* const pause = std::getenv("SHELLTEST_PAUSE");
        if (pause != nullptr && std::sscanf(pause, "%u:%u", &pauseTick, &pauseMilliseconds) == 2 &&
            ticks == pauseTick) {
            pauseFrames(pauseMilliseconds);
        }
        unsigned terminateTick = 0;
        const char* const terminate = std::getenv("SHELLTEST_TERMINATE_AT");
        if (terminate != nullptr && std::sscanf(terminate, "%u", &terminateTick) == 1 && ticks == terminateTick) {
            tell("terminating");
            std::raise(SIGTERM);
        }
        unsigned signalTick = 0;
        int signal = 0;
        const char* const signalAt = std::getenv("SHELLTEST_SIGNAL_AT");
        if (signalAt != nullptr && std::sscanf(signalAt, "%u:%d", &signalTick, &signal) == 2 && ticks == signalTick) {
            std::printf("shelltest: signal %d\n", signal);
            std::fflush(stdout);
            std::raise(signal);
        }
    }

    SPApplicationDecisionMakerResponse makeADecision(const SPApplicationDecisionMakerData& data) override {
        if (data->getType() == 1) {
            return std::make_shared<ApplicationDecisionMakerResponse>(1, UInt32::New(5));
        }
        if (data->getType() == 4) {
            // Tells what it was asked, and opens every URL.
            const SPDictionary question = std::dynamic_pointer_cast<Dictionary>(data->getData());
            const SPString url = question ? std::dynamic_pointer_cast<String>(question->get("urlString")) : SPString();
            std::printf("shelltest: open url %s, %u entries\n", url ? url->getText().c_str() : "(none)",
                        question ? question->size() : 0u);
            std::fflush(stdout);
            return std::make_shared<ApplicationDecisionMakerResponse>(1, Boolean::New(true));
        }
        return SPApplicationDecisionMakerResponse();
    }

private:
    void pauseFrames(unsigned milliseconds) {
        const SPApplication application = Application::getInstance();
        application->getGLContext()->stop();
        std::printf("shelltest: paused at tick %u\n", ticks);
        std::fflush(stdout);
        const int64 pausedAt = platform::Clock::monotonicNanoseconds();
        application->getScheduler()->callFunctionAfterDelay(
            [this, pausedAt]() {
                const int64 elapsed = platform::Clock::monotonicNanoseconds() - pausedAt;
                std::printf("shelltest: resumed at tick %u after %lld ns\n", ticks, static_cast<long long>(elapsed));
                std::fflush(stdout);
                Application::getInstance()->getGLContext()->start();
            },
            milliseconds);
    }

    // Work on a thread of its own that keeps needing the main thread, as a network or audio thread does.
    static void startBackgroundWork(unsigned milliseconds) {
        const std::shared_ptr<util::Scheduler> scheduler = Application::getInstance()->getScheduler();
        scheduler->callFunctionInBackground(
            [scheduler, milliseconds]() {
                const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
                unsigned calls = 0;
                while (std::chrono::steady_clock::now() < end) {
                    scheduler->callFunctionOnMainThread([&calls]() { ++calls; });
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                std::printf("shelltest: background done after %s\n", calls > 0 ? "main-thread calls" : "none");
                std::fflush(stdout);
            },
            true, "shelltest background");
    }

    static void tell(const char* notice) {
        std::printf("shelltest: %s\n", notice);
        std::fflush(stdout);
    }

    // A green rectangle 40 by 30 pixels, 10 pixels from the bottom left corner, on a blue screen.
    static void drawRectangle() {
        const std::shared_ptr<util::GLContext> context = Application::getInstance()->getGLContext();
        // OpenGL ES 1.1 binds framebuffers through an extension; nothing else binds one here, and the
        // default framebuffer is bound from the start.
        if (context->isOpenGLES2()) {
            glBindFramebuffer(GL_FRAMEBUFFER, context->getDefaultFramebuffer());
        }
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 10, 40, 30);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    uint32 ticks = 0;
    std::shared_ptr<vantro::audio::Audio> sound;
    std::shared_ptr<SoundPlayer> soundPlayer;
    std::shared_ptr<TouchTeller> touchTeller;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::TickingDecisionMaker)
