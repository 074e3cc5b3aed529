/*
 * Drives the start of a game as a chain of callbacks: init and set collect settings and services,
 * dependenciesSolved checks them, and applicationLaunched sets off splashes, then live update,
 * then loadJS. Each stage hands on through a listener call, and an absent splash or live-update
 * service is skipped by calling the next stage directly. loadJS posts loadGame to the scheduler,
 * and loadGame picks the web view or the script service. Beside this chain, makeADecision answers
 * the platform from the orientation mask, which dependenciesSolved fills and
 * setPreferredOrientation replaces. The live-update callbacks share the progress dialog and two
 * resource counters.
 */
#include "com/tessarine/service/pevrixjsapplauncher/GameService.h"

#include <exception>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/analytics/TelemetryReport.h"
#include "com/tessarine/service/debug/DebugService.h"

QPLX_REGISTER_CLASS(com::tessarine::service::pevrixjsapplauncher::GameService)

namespace com {
namespace tessarine {
namespace service {
namespace pevrixjsapplauncher {

using core::framework::Application;
using core::framework::SPApplicationEvent;
using core::framework::SPServiceContext;
using core::io::FileSystem;

namespace {

const std::string DEBUG_SERVICE_NAME = "DebugService";
// The value of a full progress bar. onUpdateProgress clamps to it, so incoming progress is taken
// as a percentage, not as a fraction of 1.
const uint32 DIALOG_SCALE = 100;

// Casts a dependency to T, or throws with the interface's name.
template <typename T>
std::shared_ptr<T> dependencyOf(const std::string& attributeName, const core::SPObject& value,
                                const std::string& interfaceName) {
    // An empty value casts to an empty pointer, so a null dependency is refused with the same
    // exception as one of the wrong class.
    const std::shared_ptr<T> cast = std::dynamic_pointer_cast<T>(value);
    if (!cast) {
        QPLX_THROW(core::IllegalArgumentException, "The given value for the '" + attributeName +
                                                       "' attribute does not inherit from " + interfaceName + ".");
    }
    return cast;
}

} // namespace

GameService::GameService() = default;

GameService::~GameService() = default;

uint32 GameService::getVersionMajor() {
    return 0;
}

uint32 GameService::getVersionMinor() {
    return 0;
}

uint32 GameService::getVersionRevision() {
    return 162;
}

// Spells out the three numbers returned above (0, 0 and 162), so a version change has to touch
// both places.
std::string GameService::getVersion() {
    return "launcher-0.0.162";
}

void GameService::init(const SPServiceContext& context) {
    // Property lists give integers as Int64 and scripts as Float64: any Number kind is read, its range checked on
    // the whole value so that no large number wraps into range.
    const core::SPNumber storageValue = context->getCheckedValue<core::Number>("storage", false);
    // An absent setting counts as 0 and passes the range check like a configured 0.
    const float64 kind = storageValue ? storageValue->float64Value() : 0.0;
    // Written as a negated "inside the range" test so that NaN, for which both comparisons are
    // false, is rejected too. A value of 3.5 is above the upper bound and throws as well.
    if (!(kind >= FileSystem::APP_STORAGE && kind <= FileSystem::TEMPORARY_STORAGE)) {
        QPLX_THROW(core::IllegalArgumentException,
                   "The type of the 'storage' element inside GameService is not in the valid range [0-3].");
    }
    // The cast drops a fraction, so 2.7 selects storage 2. It has to follow the range check,
    // because converting an out-of-range floating-point value to an integer is undefined.
    storage = static_cast<FileSystem::StorageType>(static_cast<int32>(kind));
    QPLX_LOG_DEBUG("[GameService] storage: %d", static_cast<int32>(storage));
    folder = context->getCheckedDefaultValue<core::String>("folder", core::String("game"))->getText();
    QPLX_LOG_DEBUG("[GameService] path: %s", folder);
    // Without a GUI creator progressDialog stays empty, which is why each later use tests it
    // first. The update then runs without a visible bar.
    const core::gui::SPGUICreator guiCreator = Application::getInstance()->getGUICreator();
    if (guiCreator) {
        progressDialog = guiCreator->createProgressDialog();
    }
}

void GameService::end() {}

void GameService::set(const std::string& attributeName, const core::SPObject& value) {
    if (attributeName == "jsService") {
        // Emptied before the cast: if dependencyOf throws, no earlier service is left in place,
        // and the check in dependenciesSolved sees the gap. The web view branch does the same.
        jsService.reset();
        jsService = dependencyOf<js::JavaScriptService>(attributeName, value, "JavaScriptService");
    } else if (attributeName == "webviewService") {
        webviewService.reset();
        webviewService = dependencyOf<js::JavaScriptService>(attributeName, value, "JavaScriptService");
    } else if (attributeName == "splashService") {
        // Here the old service stays when the cast throws, as the assignment is never reached; the
        // listener is added only after a successful cast.
        splashService = dependencyOf<splash::SplashService>(attributeName, value, "SplashService");
        splashService->addServiceListener(getSPThis<splash::SplashServiceListener>());
    } else if (attributeName == "liveupdateService") {
        liveUpdateService = dependencyOf<liveupdate::LiveUpdateService>(attributeName, value, "LiveUpdateService");
        liveUpdateService->addServiceListener(getSPThis<liveupdate::LiveUpdateServiceListener>());
    } else if (attributeName == "analyticsService") {
        // Analytics is optional, so a failed cast just leaves the pointer empty and
        // applicationLaunched skips the start.
        analyticsService = std::dynamic_pointer_cast<analytics::AnalyticsService>(value);
    } else {
        QPLX_THROW(core::IllegalArgumentException, "The given '" + attributeName + "' attributeName is unknown.");
    }
}

// The report goes out last, so a missing script service ends this method before anything is sent.
// Both services are demanded whatever loadInWebView says: the game is loaded by one of them, while
// the debug hand-over uses jsService in either case.
void GameService::dependenciesSolved(const SPServiceContext& context) {
    showDebugService =
        context->getCheckedDefaultValue<core::Boolean>("showDebugService", core::Boolean(false))->boolValue();
    loadInWebView = context->getCheckedDefaultValue<core::Boolean>("loadInWebView", core::Boolean(false))->boolValue();
    if (!jsService) {
        QPLX_THROW(core::IllegalStateException,
                   "Cannot find javascript service. Is it configured in the .plist configuration file?");
    }
    if (!webviewService) {
        QPLX_THROW(core::IllegalStateException,
                   "Cannot find webview service. Is it configured in the .plist configuration file?");
    }
    supportedOrientationsMask = orientationMaskOf(context->getCheckedValue<core::Array>("supportedOrientations", true));
    const std::string compilationCode = context->getCheckedValue<core::String>("compilationCode", true)->getText();
    sendStartUpReport(compilationCode);
}

// Names add up bit by bit: "landscapeLeft" and "landscapeRight" give 4 | 8 = 12, and a repeated
// name changes nothing. A null element becomes the empty name and so counts as portrait. An empty
// array gives 0, which makeADecision refuses for orientation questions.
uint32 GameService::orientationMaskOf(const core::SPArray& names) {
    uint32 mask = 0;
    for (const core::SPObject& element : *names) {
        const std::string name = element ? element->toString() : std::string();
        if (name == "landscapeLeft") {
            mask |= LANDSCAPE_LEFT;
        } else if (name == "landscapeRight") {
            mask |= LANDSCAPE_RIGHT;
        } else if (name == "portraitUpsideDown") {
            mask |= PORTRAIT_UPSIDE_DOWN;
        } else {
            mask |= PORTRAIT;
        }
    }
    return mask;
}

void GameService::sendStartUpReport(const std::string& compilationCode) const {
    const core::framework::SPSystemInfo systemInfo = Application::getInstance()->getSystemInfo();
    analytics::TelemetryReport report("/pevrixjslaunchersvr/track/?");
    report.add("udid", systemInfo->getDeviceId());
    report.add("code", compilationCode);
    // Any platform other than iOS is reported as "0".
    report.add("os", systemInfo->getPlatform() == core::framework::SystemInfo::PLATFORM_IOS ? "1" : "0");
    report.add("version", systemInfo->getOSVersion());
    report.add("model", systemInfo->getDeviceModelName());
    report.add("event", "OPEN_COMPILED");
    report.add("bundle", systemInfo->getApplicationId());
    report.send();
}

// With no splash service nobody would call onSplashesFinished, so it is called directly and the
// rest of the start takes the same path in both cases.
void GameService::applicationLaunched(const SPApplicationEvent&) {
    if (analyticsService) {
        analyticsService->start();
    }
    if (splashService) {
        splashService->startSplashes();
    } else {
        onSplashesFinished();
    }
}

void GameService::onSplashesStarted() {
    QPLX_LOG_DEBUG("onSplashesStarted");
}

void GameService::onSplashLoaded(const std::string& name) {
    QPLX_LOG_DEBUG("onSplashLoaded: %s", name);
}

// The game waits for the update: with a live-update service, loadJS is reached only through
// onUpdateFinished, otherwise it follows at once.
void GameService::onSplashesFinished() {
    if (liveUpdateService) {
        liveUpdateService->startUpdate();
    } else {
        loadJS();
    }
}

core::framework::SPApplicationDecisionMakerResponse
GameService::makeADecision(const core::framework::SPApplicationDecisionMakerData& data) {
    using core::framework::ApplicationDecisionMakerResponse;
    const uint32 type = data->getType();
    // Tested before the "greater than 3" check below, which would otherwise swallow type 5, and
    // before the mask check, so the finish question is answered even while no orientation is set.
    if (type == DECISION_MAY_FINISH) {
        // The same choice as in loadGame, so the question goes to the service that runs the game.
        const std::shared_ptr<js::JavaScriptService> game = loadInWebView ? webviewService : jsService;
        if (!game) {
            // Asked before the start was wired: there is no game to ask.
            return core::framework::SPApplicationDecisionMakerResponse();
        }
        const bool mayFinish = game->shouldAppFinish();
        return std::make_shared<ApplicationDecisionMakerResponse>(1, core::Boolean::New(mayFinish));
    }
    if (type > 3) {
        return core::framework::SPApplicationDecisionMakerResponse();
    }
    // The mask is 0 until dependenciesSolved has run, after an empty "supportedOrientations"
    // array, or after setPreferredOrientation(0).
    if (supportedOrientationsMask == 0) {
        QPLX_THROW(core::IllegalStateException, "Error: GameService has no supported orientations defined");
    }
    return core::framework::answerDecisionRequest(data, supportedOrientationsMask, 0);
}

void GameService::setPreferredOrientation(uint32 orientations) {
    // Stored before the update is forced, because the questions asked again are answered by
    // makeADecision from this field.
    supportedOrientationsMask = orientations;
    Application::getInstance()->forceOrientationUpdate();
}

uint32 GameService::getPreferredOrientation() {
    return supportedOrientationsMask;
}

// Puts the bar back to empty when one resource is done, ready for the next one.
void GameService::resetProgress() {
    if (progressDialog) {
        progressDialog->setProgressValue(0);
        progressDialog->setMaxValue(DIALOG_SCALE);
    }
}

void GameService::onUpdateStarted(const std::vector<std::string>& ids) {
    if (progressDialog) {
        progressDialog->setMaxValue(DIALOG_SCALE);
        progressDialog->setProgressValue(0);
        progressDialog->setStatusMessage("Checking for updates...");
        progressDialog->show();
    }
    // Counted even without a dialog. Both counters are set afresh here, so a further update does
    // not carry on from the previous count.
    totalUpdateResources = static_cast<uint32>(ids.size());
    doneUpdateResources = 0;
}

void GameService::onUpdateProgress(const std::string&, float64 progress) {
    if (!progressDialog) {
        return;
    }
    // The first number counts finished resources, not the current one: with three resources the
    // text starts at 0/3 and becomes 1/3 after the first is available.
    progressDialog->setStatusMessage(
        core::util::StringUtils::format("Updating resource: %u/%u", doneUpdateResources, totalUpdateResources));
    // The dialog's scale is 0-100; anything outside is clamped rather than wrapped.
    const float64 clamped = progress > DIALOG_SCALE ? DIALOG_SCALE : progress > 0 ? progress : 0;
    // The clamp keeps this conversion defined: 250 becomes 100, -3 becomes 0, NaN fails both
    // comparisons and becomes 0, and 42.9 is cut to 42.
    progressDialog->setProgressValue(static_cast<uint32>(clamped));
}

void GameService::onResourceAvailable(const std::string&) {
    resetProgress();
    ++doneUpdateResources;
}

void GameService::onResourceProcessed(const std::string&) {
    resetProgress();
    // Each of the two callbacks adds one, so a resource must be reported through only one of them
    // or it is counted twice.
    ++doneUpdateResources;
}

// The id list is ignored: an update that brought nothing new starts the game just the same.
void GameService::onUpdateFinished(const std::vector<std::string>&) {
    if (progressDialog) {
        progressDialog->hide();
    }
    loadJS();
}

// Does not call loadJS, so the game is not loaded after a failed update. Without a GUI creator the
// message goes to the log instead of a box.
void GameService::onUpdateError(const std::string& message) {
    if (progressDialog) {
        progressDialog->hide();
    }
    const core::gui::SPGUICreator guiCreator = Application::getInstance()->getGUICreator();
    if (!guiCreator) {
        QPLX_LOG_ERROR("LiveUpdate error: %s", message);
        return;
    }
    // Kept in a field so that a reference to the box outlives this method.
    updateErrorMessageBox = guiCreator->createMessageBox(
        "LiveUpdate error",
        "This update is mandatory. Check your Internet connection and restart the application. Error:" + message,
        core::gui::SPMessageBoxListener(), core::gui::MessageBox::ONE_BUTTON, "Yes", "No", "Cancel");
    updateErrorMessageBox->show();
}

void GameService::loadJS() {
    try {
        // The posted function holds this shared pointer, which keeps the service alive until the
        // load has run.
        const std::shared_ptr<GameService> self = getSPThis<GameService>();
        // Posting first means a failing debug hand-over cannot prevent the load. As the function
        // runs on a later pass, the hand-over below is still finished before the game loads. The
        // catch blocks do not cover loadGame, which runs after this method has returned.
        Application::getInstance()->getScheduler()->callFunctionAfterDelay([self]() { self->loadGame(); }, 0);
        if (showDebugService) {
            handOverDebugService();
        }
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Exception %s", std::string(e.what()));
    } catch (...) {
        QPLX_LOG_ERROR("Unknown Exception in GameService::loadJS");
    }
}

void GameService::loadGame() {
    if (loadInWebView) {
        // No null check is needed in either branch, as dependenciesSolved throws when one of the
        // script services is missing.
        webviewService->show();
        webviewService->loadFromPath(storage, folder);
    } else {
        jsService->loadFromPath(storage, folder);
    }
}

void GameService::handOverDebugService() {
    const core::framework::SPService service =
        Application::getInstance()->getApplicationContext()->getServiceByName(DEBUG_SERVICE_NAME);
    const debug::SPDebugService debugService = std::dynamic_pointer_cast<debug::DebugService>(service);
    // Also true when no service of that name was found, since casting an empty pointer gives an
    // empty one; the game then starts without the overlay.
    if (!debugService) {
        QPLX_LOG_ERROR("The service '%s' is no DebugService", DEBUG_SERVICE_NAME);
        return;
    }
    // The debug overlay follows the engine's frames, also when the game runs in the web view.
    const core::SPObject scriptService = std::dynamic_pointer_cast<core::Object>(jsService);
    // The script service is given the debug service and its type through the generic set interface
    // before the debug service is started.
    scriptService->set("debugService", std::dynamic_pointer_cast<core::Object>(service));
    scriptService->set("debugType", core::UInt32::New(1));
    debugService->setMode(0);
    debugService->start();
}

} // namespace pevrixjsapplauncher
} // namespace service
} // namespace tessarine
} // namespace com
