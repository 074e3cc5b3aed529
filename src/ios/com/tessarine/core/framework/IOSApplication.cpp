/*
 * Joins the framework's application to this platform: it creates the services the framework works
 * with, runs the view controller between init and end, and takes sizes from the view.
 * createPlatformLayer fills the service pointers in an order that matters, with the toolkits
 * first, the clean-up of old saves right after the file system, and the audio output set before
 * the audio starts. end stops the view controller, then the framework, then the background work.
 * The delegate is a plain pointer that may be null; there is then no view or window, and the
 * stored size is used.
 */
#include "ios/com/tessarine/core/framework/IOSApplication.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/DefaultTimer.h"
#include "com/tessarine/core/util/PreferencesToCipheredFile.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/input/IOSAccelerometer.h"
#include "ios/com/tessarine/core/input/IOSGyroscope.h"
#include "ios/com/tessarine/core/input/IOSInput.h"
#include "ios/com/tessarine/core/io/IOSFileSystem.h"
#include "ios/com/tessarine/core/location/IOSLocationManager.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSFontManager.h"
#include "ios/com/tessarine/core/util/IOSGLContext.h"
#include "ios/com/tessarine/core/util/IOSScheduler.h"
#include "ios/com/tessarine/core/util/IOSStringUtils.h"
#include "ios/com/tessarine/core/util/IOSVibrator.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "ios/vantro/audio/IOSAudioSystem.h"
#include "ios_osx/com/tessarine/core/location/IOSAndOSXCompassManager.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXDateTime.h"
#include "platform/GLSurface.h"
#include "platform/GLibMainContextSource.h"
#include "platform/GtkDialogs.h"
#include "platform/GtkWebPage.h"
#include "platform/MainLoop.h"
#include "platform/SaveTemporaryFile.h"
#include "platform/ScreenSaver.h"
#include "platform/SimulatedAdClient.h"

QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::framework::IOSApplication)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

namespace {

using ::com::tessarine::core::io::FileSystem;

// A save cut short by the end of its process (killed, or the power lost) leaves its temporary file beside the file
// it was to replace, the old file whole. Nothing of this run has saved yet; a file that another run of the same
// application is still writing is locked, and stays.
void removeSaveLeftovers(const FileSystem& files) {
    // A set, because two storage types may share a folder, which is then searched once. A storage
    // without a path is left out.
    std::set<std::string> folders;
    for (const FileSystem::StorageType storage :
         {FileSystem::INTERNAL_STORAGE, FileSystem::EXTERNAL_STORAGE, FileSystem::TEMPORARY_STORAGE}) {
        const std::string folder = files.getStoragePath(storage);
        if (!folder.empty()) {
            folders.insert(folder);
        }
    }
    for (const std::string& folder : folders) {
        // A new list for each folder, so an error of one folder is not logged again with the next.
        std::vector<std::string> errors;
        for (const std::string& removed : ::platform::SaveTemporaryFile::removeLeftovers(folder, errors)) {
            QPLX_LOG_INFO("Removed the temporary file '%s' of a save that an earlier run did not finish", removed);
        }
        for (const std::string& error : errors) {
            QPLX_LOG_WARNING("A temporary file of an unfinished save may be left: %s", error);
        }
    }
}

} // namespace

// The delegate is neither owned nor freed here, so it has to outlive its use by this object. The
// ad client exists from construction on, before createPlatformLayer has run.
IOSApplication::IOSApplication(QPLXUIApplicationDelegate* delegate) : delegate(delegate), adClient(createAdClient()) {
}

std::shared_ptr<::platform::SimulatedAdClient> IOSApplication::getAdClient() const {
    return adClient;
}

std::shared_ptr<::platform::SimulatedAdClient> IOSApplication::createAdClient() {
    // The line is passed as an argument of "%s", so a percent sign in it is not taken for a
    // format.
    return std::make_shared<::platform::SimulatedAdClient>(
        [](const std::string& line) { QPLX_LOG_INFO_MODULE("AdClient", "%s", line); });
}

// The main loop was given the bare pointer, so the source is taken out of it before the member
// frees the object.
IOSApplication::~IOSApplication() {
    if (glibSource) {
        ::platform::MainLoop::getMain().removeSource(glibSource.get());
    }
}

void IOSApplication::createPlatformLayer() {
    // WebKit shares the script engine's library and must come first: no context may exist yet. Only its shared
    // state is readied here; the display and WebKit's processes wait for the game's first page. A headless run
    // stays the same on every machine, display or not, so it keeps pages of scripts only.
    const bool window = delegate != nullptr && !delegate->getScreen().headless;
    std::string toolkitError;
    // An existing source means the toolkit is not started again. A run without a window leaves
    // toolkitError empty, so it logs nothing, while a failed start leaves its reason there.
    if (window && !glibSource && ::platform::GtkWebPage::startToolkit(toolkitError)) {
        glibSource.reset(new ::platform::GLibMainContextSource());
        ::platform::MainLoop::getMain().addSource(glibSource.get());
    } else if (!toolkitError.empty()) {
        QPLX_LOG_ERROR_MODULE("WebView", "Web views run pages of scripts only: %s", toolkitError);
    }
    // Where the user answers dialogs, they come up in GTK's.
    const bool userAnswers = window && delegate->getScreen().userAnswersDialogs;
    // Stays false, with no error logged, in a run where no user answers dialogs.
    bool nativeDialogs = false;
    std::string noDialogsBecause;
    if (userAnswers) {
        nativeDialogs = ::platform::GtkDialogs::start(noDialogsBecause);
        if (!nativeDialogs) {
            // After a failed start the reason is not empty, so the log and the GUI creator both
            // have one to give.
            noDialogsBecause = noDialogsBecause.empty() ? std::string("no display") : noDialogsBecause;
            QPLX_LOG_ERROR_MODULE("GUI",
                                  "No dialog can be shown (%s): text and progress dialogs are only logged, and message "
                                  "boxes answer as if closed",
                                  noDialogsBecause);
        } else if (!glibSource) {
            // GTK gets its events from GLib's main context, so dialogs need this source even when
            // web pages could not start. One source serves both; replacing one already added would
            // free an object that the main loop still points to.
            glibSource.reset(new ::platform::GLibMainContextSource());
            ::platform::MainLoop::getMain().addSource(glibSource.get());
        }
    }
    fileSystem = std::make_shared<io::IOSFileSystem>();
    // Belongs before the services made below: it relies on this run having no save of its own yet.
    removeSaveLeftovers(*fileSystem);
    cipher = std::make_shared<::ios_osx::com::tessarine::core::util::IOSAndOSXCipher>();
    timer = std::make_shared<::com::tessarine::core::util::DefaultTimer>();
    scheduler = std::make_shared<util::IOSScheduler>();
    // init and end use the same test: in other graphics modes no GL context is made here, and they
    // leave the view controller alone.
    if (getGraphicsMode() == 1) {
        const auto context = std::make_shared<util::IOSGLContext>();
        const std::shared_ptr<QPLXGLUIView> view = delegate ? delegate->getQPLXGLUIView() : nullptr;
        // Without a delegate or a view the context is made all the same, with a null renderer.
        context->setRenderer(view ? view->getQPKGLRenderer() : nullptr);
        glContext = context;
    }
    const auto audio = std::make_shared<vantro::audio::IOSAudioSystem>();
    const QPLXUIApplicationDelegate::Screen screen =
        delegate ? delegate->getScreen() : QPLXUIApplicationDelegate::Screen();
    // Comes before startAudioSystem, so that the audio starts with these settings; without a
    // delegate they are those of a default Screen.
    audio->configureOutput(screen.headless, screen.audioOutput);
    musicAndSound = audio;
    audio->startAudioSystem();
    stringUtils = std::make_shared<util::IOSStringUtils>();
    input = std::make_shared<::ios::com::tessarine::core::input::IOSInput>();
    webUtils = std::make_shared<util::IOSWebUtils>();
    systemInfo = std::make_shared<IOSSystemInfo>();
    dateTime = std::make_shared<::ios_osx::com::tessarine::core::util::IOSAndOSXDateTime>();
    // The first two values differ when a user is there to answer but the dialogs could not start;
    // the third then says why.
    guiCreator = std::make_shared<gui::IOSGUICreator>(userAnswers, nativeDialogs, noDialogsBecause);
    preferences = std::make_shared<::com::tessarine::core::util::PreferencesToCipheredFile>();
    fontManager = std::make_shared<util::IOSFontManager>();
    locationManager = std::make_shared<location::IOSLocationManager>();
    compassManager = std::make_shared<::ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager>();
    vibrator = std::make_shared<util::IOSVibrator>();
    accelerometer = std::make_shared<input::IOSAccelerometer>();
    gyroscope = std::make_shared<input::IOSGyroscope>();
    xmlHttpRequest = std::make_shared<net::IOSXMLHttpRequest>();
}

// The framework is set up first, so that the view controller does not start on an application that
// is not ready.
void IOSApplication::init(uint32 width, uint32 height) {
    Application::init(width, height);
    if (getGraphicsMode() == 1 && delegate && delegate->getQPLXUIViewController()) {
        delegate->getQPLXUIViewController()->start();
    }
}

void IOSApplication::end() {
    if (getGraphicsMode() == 1 && delegate && delegate->getQPLXUIViewController()) {
        delegate->getQPLXUIViewController()->stop();
    }
    // Whatever the framework's end does, no background call may outlive the application by more than a bound.
    const std::shared_ptr<util::IOSScheduler> backgroundScheduler =
        std::dynamic_pointer_cast<util::IOSScheduler>(scheduler);
    // The audio thread is one of those background calls, and lives until its audio system stops: the sound
    // ends with the application.
    const auto endBackgroundWork = [this, &backgroundScheduler]() {
        // The audio stops first: its thread is a background call that ends only with the audio
        // system, so endBackgroundCalls would otherwise find it still running.
        if (musicAndSound) {
            musicAndSound->stopAudioSystem();
        }
        // Null when the platform layer was never made. The local pointer keeps the scheduler alive
        // even if the framework's end lets go of its own.
        if (backgroundScheduler) {
            backgroundScheduler->endBackgroundCalls();
        }
    };
    // The background work ends on both ways out. After a failure it ends before the same exception
    // goes on to the caller.
    try {
        Application::end();
    } catch (...) {
        endBackgroundWork();
        throw;
    }
    endBackgroundWork();
}

// The base class gets the value first, so that a running view controller restarts with it. One
// that is not animating is left stopped, and init starts it later.
void IOSApplication::setFrameInterval(float32 seconds) {
    Application::setFrameInterval(seconds);
    const std::shared_ptr<QPLXUIViewController> controller = delegate ? delegate->getQPLXUIViewController() : nullptr;
    if (controller && controller->isAnimating()) {
        controller->stop();
        controller->start();
    }
}

// The view's bounds, cut to a whole number, come before the stored width, which serves only while
// there is no view.
uint32 IOSApplication::getWidth() {
    const std::shared_ptr<QPLXGLUIView> view = delegate ? delegate->getQPLXGLUIView() : nullptr;
    return view ? static_cast<uint32>(view->getBounds().width) : width;
}

uint32 IOSApplication::getHeight() {
    const std::shared_ptr<QPLXGLUIView> view = delegate ? delegate->getQPLXGLUIView() : nullptr;
    return view ? static_cast<uint32>(view->getBounds().height) : height;
}

// Scales the width that is already cut to whole points: 320.5 points at a scale of 2 give 640, not
// 641. Without a view the answer is 0, not the stored width, as there is no scale to apply.
uint32 IOSApplication::getWidthInPixels() {
    const std::shared_ptr<QPLXGLUIView> view = delegate ? delegate->getQPLXGLUIView() : nullptr;
    return view ? static_cast<uint32>(static_cast<float32>(getWidth()) * view->getContentScaleFactor()) : 0;
}

uint32 IOSApplication::getHeightInPixels() {
    const std::shared_ptr<QPLXGLUIView> view = delegate ? delegate->getQPLXGLUIView() : nullptr;
    return view ? static_cast<uint32>(static_cast<float32>(getHeight()) * view->getContentScaleFactor()) : 0;
}

void IOSApplication::forceOrientationUpdate() {
    if (delegate && delegate->getQPLXUIViewController()) {
        delegate->getQPLXUIViewController()->presentViewController();
    }
}

// The automatic lock is the screen saver here: true lets it come on, false holds it back.
void IOSApplication::setAutoLockEnabled(bool enabled) {
    platform::ScreenSaver::setAllowed(enabled);
}

// May be null, and stays owned elsewhere; callers check it before use.
QPLXUIApplicationDelegate* IOSApplication::getUIApplicationDelegate() const {
    return delegate;
}

// Swaps the stored sides only when they lie the wrong way round: 320x480 becomes 480x320 for
// landscape, and a second call changes nothing. Equal sides stay. While there is a view, getWidth
// and getHeight go by its bounds and do not show the swap.
void IOSApplication::adjustSizeToOrientation(bool landscape) {
    if (landscape ? width < height : height < width) {
        std::swap(width, height);
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
