#include "ios/com/tessarine/core/framework/QPLXUIApplication.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/net/AbstractXMLHttpRequest.h"
#include "com/tessarine/service/js/GameMemoryBudget.h"
#include "ios/PlayGamesSimulation.h"
#include "ios/SensorSimulation.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "ios/com/tessarine/core/gui/IOSDialogResponder.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "platform/BodyMemory.h"
#include "platform/Clock.h"
#include "platform/FolderLock.h"
#include "platform/GLSurface.h"
#include "platform/MainLoop.h"
#include "platform/MainThreadWatchdog.h"
#include "platform/MemoryPressure.h"
#include "platform/PngWriter.h"
#include "platform/ProcessMemory.h"
#include "platform/SimulatedAdClient.h"
#include "platform/StorageFolders.h"
#include "platform/TerminationSignals.h"
#include "platform/WebSocketClient.h"
#include "platform/WindowEvents.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

QPLXUIApplication::QPLXUIApplication(const ProgramOptions& options)
    : options(options), framesShown(0), state(INACTIVE), framesStarted(0) {
}

QPLXUIApplication::QPLXUIApplication(const ProgramOptions& options, std::unique_ptr<QPLXUIApplicationDelegate> delegate)
    : options(options), delegate(std::move(delegate)), framesShown(0), state(INACTIVE), framesStarted(0) {
}

QPLXUIApplication::~QPLXUIApplication() {
    // The view controller can outlive this object (others hold it): its frames must no longer reach this one.
    if (delegate) {
        if (const std::shared_ptr<QPLXUIViewController> controller = delegate->getQPLXUIViewController()) {
            controller->setFrameObserver(nullptr);
            controller->setFrameStartObserver(nullptr);
            controller->setStepsWhileStopped(false);
        }
    }
}

namespace {

// Whether folder is an application package; when it is not, says why and what the program runs.
bool isPackageSayingWhyNot(const std::string& folder) {
    static const char* const whatRuns =
        "pevrixjs runs packages, folders that hold QPLXApplicationFrameworkConfiguration.cf; make one of a game "
        "folder with pevrixjs-package (pevrixjs-package GAME_FOLDER PACKAGE).";
    boost::system::error_code failure;
    const boost::filesystem::file_status status = boost::filesystem::status(folder, failure);
    if (status.type() == boost::filesystem::file_not_found) {
        QPLX_LOG_ERROR("Nothing is at '%s': %s", folder, whatRuns);
        return false;
    }
    if (status.type() == boost::filesystem::status_error) {
        QPLX_LOG_ERROR("'%s' cannot be read: %s.", folder, failure.message());
        return false;
    }
    const boost::filesystem::path configuration =
        boost::filesystem::path(folder) / "QPLXApplicationFrameworkConfiguration.cf";
    if (!boost::filesystem::is_directory(status) || !boost::filesystem::is_regular_file(configuration, failure)) {
        QPLX_LOG_ERROR("'%s' is no application package: %s", folder, whatRuns);
        return false;
    }
    return true;
}

// Whether folder is an application package; when it is not, says why and what the program runs, then ends with
// the start's own words for a missing configuration, which is what a run on it would have said. Asked before
// anything is made for the package: a mistyped path or a game folder given as it is gets no data folder, nor
// another package's data folder of the same name.
bool isApplicationPackage(const std::string& folder) {
    if (isPackageSayingWhyNot(folder)) {
        return true;
    }
    QPLX_LOG_ERROR("Ciphered framework configuration file (or data) not found.");
    return false;
}

void logStorageNotice(platform::StorageFolders::NoticeLevel level, const std::string& text) {
    if (level == platform::StorageFolders::NOTICE_WARNING) {
        QPLX_LOG_WARNING("%s", text);
    } else {
        QPLX_LOG_INFO("%s", text);
    }
}

std::string mebibytes(int64 bytes) {
    return bytes > 0 ? std::to_string(bytes >> 20) + " MiB" : "unknown";
}

// Once at the start: the memory the default bounds were taken from and the bounds themselves, so that a user who
// sees a bound refuse a game's request can tell what it was made of.
void logMemoryBounds(uint64 budgetBytes) {
    QPLX_LOG_INFO("The process has %s: the game's memory budget is %s, response bodies in memory take at most %s "
                  "together, and WebSockets' messages still to be sent %s.",
                  platform::ProcessMemory::describe(platform::ProcessMemory::reading()),
                  mebibytes(static_cast<int64>(budgetBytes)),
                  mebibytes(platform::BodyMemory::largestSum()),
                  mebibytes(static_cast<int64>(platform::WebSocketClient::largestQueue())));
}

// Takes the package's data folder for this run: a second copy of the game running at the same time would write
// over the first one's saves. Answers false when another copy holds it.
bool lockDataFolder(platform::FolderLock& lock) {
    const std::string data = platform::StorageFolders::getDataFolder();
    if (data.empty()) {
        return true; // nothing to guard: the file system reports the missing folder
    }
    std::string error;
    switch (lock.lock(data, error)) {
    case platform::FolderLock::LOCKED:
        return true;
    case platform::FolderLock::HELD_ELSEWHERE:
        QPLX_LOG_ERROR("Another copy of this game is running with the data folder %s: a second copy would write over "
                       "its saves, so this one does not start.",
                       data);
        return false;
    case platform::FolderLock::FAILED:
        break;
    }
    QPLX_LOG_WARNING("Running without guarding the data folder against a second copy of the game: %s", error);
    return true;
}

} // namespace

int QPLXUIApplication::run() {
    if (!isApplicationPackage(options.applicationFolder)) {
        return 1;
    }
    platform::StorageFolders::setApplicationPackageFolder(options.applicationFolder, logStorageNotice);
    // Held to the very end of the run, the saves of the application's last moments included.
    platform::FolderLock dataFolderLock;
    if (!lockDataFolder(dataFolderLock)) {
        return 1;
    }
    platform::MainLoop& loop = platform::MainLoop::getMain();
    if (options.headless) {
        // Frames then run back to back and time follows them, so a headless run is the same every time. While
        // the frames are stopped nothing else moves time, and delayed calls would never come due: the loop then
        // moves it on to the next of them.
        platform::Clock::useVirtualTime();
        loop.setAdvancesVirtualTimeWhenIdle(true);
    }
    // What the user lets the game hold, set before anything of the game is made.
    const uint64 budgetBytes = options.memoryBudgetBytes();
    ::com::tessarine::service::js::gameMemoryBudget().setLimit(budgetBytes);
    logMemoryBounds(budgetBytes);

    if (!delegate) {
        QPLXUIApplicationDelegate::Screen screen;
        screen.headless = options.headless;
        screen.width = options.width;
        screen.height = options.height;
        screen.openGLES1Only = options.openGLES1;
        // With a simulation file, the file answers the dialogs, in a window too.
        screen.userAnswersDialogs = !options.headless && options.simulate.empty();
        screen.audioOutput = options.audioOutput;
        delegate.reset(new QPLXUIApplicationDelegate(screen));
    }

    int status = 0;
    // Watches the main thread until the run is over, the orderly end included.
    std::unique_ptr<platform::MainThreadWatchdog> watchdog;
    try {
        platform::MainThreadWatchdog::Settings watching;
        // The main thread these tell of may be stuck in a write of its own log, holding the output's lock.
        watching.notResponding = [](const std::string& message) { QPLX_LOG_WARNING_WITHOUT_WAITING("%s", message); };
        watching.forcedEnd = [](const std::string& message) { QPLX_LOG_ERROR_WITHOUT_WAITING("%s", message); };
        watchdog.reset(new platform::MainThreadWatchdog(loop, watching));
        const platform::TerminationSignals signals(loop, [&loop]() { loop.stop(); }, watchdog.get());
        std::unique_ptr<platform::WindowEvents> windowEvents;
        if (!options.headless) {
            platform::WindowEvents::Callbacks callbacks;
            callbacks.focusLost = [this]() { focusLost(); };
            callbacks.focusGained = [this]() { focusGained(); };
            callbacks.minimised = [this]() { minimised(); };
            callbacks.restored = [this]() { restored(); };
            callbacks.closeRequested = [&loop]() { loop.stop(); };
            callbacks.resized = [this]() { resized(); };
            callbacks.pointer = [this](const platform::WindowEvents::Pointer& pointer) {
                static const QPLXTouchEventHandlingUIWindow::Phase phases[] = {
                    QPLXTouchEventHandlingUIWindow::BEGAN, QPLXTouchEventHandlingUIWindow::MOVED,
                    QPLXTouchEventHandlingUIWindow::ENDED};
                delegate->getWindow()->sendEvent(
                    phases[pointer.phase], {QPLXTouchEventHandlingUIWindow::Pointer{pointer.device, pointer.id,
                                                                                   pointer.x, pointer.y}});
            };
            windowEvents.reset(new platform::WindowEvents(loop, callbacks));
        }
        if (!options.simulate.empty()) {
            readSimulation();
        }
        if (!options.touches.empty()) {
            readTouches();
        }
        launch();
        if (!options.openURL.empty()) {
            openURL(options.openURL);
        }
        // A headless run stays the same every time: its memory warnings come from the simulation file only.
        std::unique_ptr<platform::MemoryPressure> memoryPressure;
        if (!options.headless) {
            memoryPressure = watchMemoryPressure(loop);
        }
        loop.run();
        // The application ends below: no warning may reach it after that.
        memoryPressure.reset();
        watchdog->endReached();
        stopFramesForGood();
        if (!options.screenshot.empty() && !writeScreenshot()) {
            status = 1;
        }
        delegate->applicationWillTerminate();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Exception thrown: %s", e.what());
        status = 1;
    } catch (...) {
        QPLX_LOG_ERROR("Exception thrown: %s", "an exception of an unknown type");
        status = 1;
    }
    // Everything goes now, in order, while the main loop and the platform still exist. The shell goes first: an
    // application that a failure left started is ended by it while still published, so its services find it.
    delegate.reset();
    IOSApplication::setInstance(nullptr);
    // Transfers still running end here, while the main loop they run on exists.
    ::com::tessarine::core::net::AbstractXMLHttpRequest::releaseInFlightRequests();
    loop.runUntilIdle();
    // The run is over: a thread still waiting for the main thread is let go instead of waiting for ever.
    loop.finish();
    watchdog.reset();
    return status;
}

void QPLXUIApplication::launch() {
    delegate->applicationDidFinishLaunching();
    const std::shared_ptr<QPLXUIViewController> controller = delegate->getQPLXUIViewController();
    controller->setFrameObserver([this]() { countFrame(); });
    // Headless, stopped frames still step the clock, count toward the frames and run their simulation lines:
    // otherwise a paused game or the exit box would hold the run for good.
    controller->setStepsWhileStopped(options.headless);
    if (simulation || touches) {
        controller->setFrameStartObserver([this]() { startFrame(); });
    }
    controller->askRotationQuestions();
    delegate->applicationDidBecomeActive();
    state = ACTIVE;
}

// Frames are counted in display refreshes: a frame that lasts two refreshes counts two.
void QPLXUIApplication::countFrame() {
    if (options.frames == 0) {
        return;
    }
    const std::shared_ptr<QPLXUIViewController> controller = delegate->getQPLXUIViewController();
    framesShown += controller->getFrameInterval();
    if (framesShown >= options.frames) {
        stopFramesForGood();
        platform::MainLoop::getMain().stop();
    }
}

void QPLXUIApplication::stopFramesForGood() {
    const std::shared_ptr<QPLXUIViewController> controller = delegate->getQPLXUIViewController();
    if (controller) {
        controller->stop();
        controller->setStepsWhileStopped(false);
    }
}

void QPLXUIApplication::readSimulation() {
    simulation.reset(new FrameScript());
    simulation->addSource("dialog", [this](const FrameScript::Arguments& arguments) {
        const std::shared_ptr<IOSApplication> application = delegate->getIOSApplication();
        const auto creator =
            std::dynamic_pointer_cast<gui::IOSGUICreator>(application ? application->getGUICreator() : nullptr);
        if (!creator) {
            QPLX_THROW(::com::tessarine::core::IllegalStateException, "there are no dialogs to answer");
        }
        gui::IOSDialogResponder(creator->getOpenDialogs()).answer(arguments);
    });
    // The sensors' lines: "accel", "attitude", "fix", "locerror", "heading", "compass".
    SensorSimulation::addSources(*simulation,
                                 [this]() -> std::shared_ptr<::com::tessarine::core::framework::Application> {
                                     return delegate->getIOSApplication();
                                 });
    // The Play Games account's line: "playgames".
    PlayGamesSimulation::addSource(*simulation,
                                   [this]() -> std::shared_ptr<::com::tessarine::core::framework::Application> {
                                       return delegate->getIOSApplication();
                                   });
    // The ad network's lines: "ad banner N ...", "ad fullscreen N ...".
    simulation->addSource("ad", [this](const FrameScript::Arguments& arguments) {
        const std::shared_ptr<IOSApplication> application = delegate->getIOSApplication();
        if (!application) {
            QPLX_THROW(::com::tessarine::core::IllegalStateException, "there is no ad client");
        }
        application->getAdClient()->simulate(arguments);
    });
    // The system's line: "memory warning".
    simulation->addSource("memory", [this](const FrameScript::Arguments& arguments) {
        if (arguments.size() != 1 || arguments[0] != "warning") {
            throw std::invalid_argument("expected: warning");
        }
        delegate->applicationDidReceiveMemoryWarning();
    });
    simulation->readFile(options.simulate);
}

std::unique_ptr<platform::MemoryPressure> QPLXUIApplication::watchMemoryPressure(platform::MainLoop& loop) {
    std::unique_ptr<platform::MemoryPressure> pressure(new platform::MemoryPressure(loop, [this]() {
        // A listener's failure is the game's, not the run's: the frames go on.
        try {
            delegate->applicationDidReceiveMemoryWarning();
        } catch (const std::exception& e) {
            QPLX_LOG_ERROR("The memory warning failed: %s", e.what());
        }
    }));
    if (pressure->isWatching()) {
        QPLX_LOG_DEBUG("Memory warnings come from the %s.", pressure->getDescription());
    } else {
        QPLX_LOG_INFO("No memory warnings come from the system: %s.", pressure->getDescription());
    }
    return pressure;
}

void QPLXUIApplication::openURL(const std::string& url) {
    try {
        if (delegate->openURL(url, "")) {
            QPLX_LOG_INFO("The application opened the URL '%s'.", url);
        } else {
            QPLX_LOG_INFO("The application did not open the URL '%s'.", url);
        }
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("The application did not open the URL '%s': %s", url, e.what());
    }
}

void QPLXUIApplication::readTouches() {
    touches.reset(new TouchSimulation([this]() { return delegate->getWindow(); }));
    touches->readFile(options.touches);
}

void QPLXUIApplication::startFrame() {
    ++framesStarted;
    if (simulation) {
        simulation->runFrame(framesStarted);
    }
    if (touches) {
        touches->runFrame(framesStarted);
    }
}

void QPLXUIApplication::focusLost() {
    if (state == ACTIVE) {
        delegate->applicationWillResignActive();
        state = INACTIVE;
    }
}

void QPLXUIApplication::focusGained() {
    if (state == INACTIVE) {
        delegate->applicationDidBecomeActive();
        state = ACTIVE;
    }
}

void QPLXUIApplication::minimised() {
    focusLost();
    if (state == INACTIVE) {
        delegate->applicationDidEnterBackground();
        state = BACKGROUND;
    }
}

void QPLXUIApplication::restored() {
    if (state == BACKGROUND) {
        delegate->applicationWillEnterForeground();
        delegate->applicationDidBecomeActive();
        state = ACTIVE;
    }
}

void QPLXUIApplication::resized() {
    delegate->viewDidResize();
}

bool QPLXUIApplication::writeScreenshot() const {
    const std::shared_ptr<QPLXGLUIView> view = delegate->getQPLXGLUIView();
    if (!view) {
        QPLX_LOG_ERROR("No screenshot was written to '%s': nothing was drawn.", options.screenshot);
        return false;
    }
    platform::GLSurface& surface = view->getQPKGLRenderer()->getSurface();
    std::vector<uint8> pixels = surface.readPixels();
    // The view is opaque: what a frame leaves in the alpha channel is not part of the picture.
    for (std::vector<uint8>::size_type alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    std::string error;
    if (!platform::PngWriter::write(options.screenshot, surface.getBackingWidth(), surface.getBackingHeight(), pixels,
                                    error)) {
        QPLX_LOG_ERROR("No screenshot was written to '%s': %s", options.screenshot, error);
        return false;
    }
    QPLX_LOG_INFO("The last frame was written to '%s'.", options.screenshot);
    return true;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
