/*
 * Runs an update as a small state machine: startUpdate sets CHECKING, the check's answer leads to
 * WALKING or straight to FINISHED, and a walk closes as FINISHED or FAILED. The service passes
 * itself to the resource manager as delegate, so control comes back through the notice methods,
 * which, progress aside, drop a notice that does not fit the phase. updateResources and
 * updateIndex tell which resource is awaited, and availableResources gathers those that came. init
 * has to run before startUpdate, since it fetches the resource manager and the file system.
 */
#include "com/tessarine/service/liveupdate/LiveUpdateService.h"

#include <algorithm>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/splash/ResourcePicture.h"

QPLX_REGISTER_CLASS(com::tessarine::service::liveupdate::LiveUpdateService)

namespace com {
namespace tessarine {
namespace service {
namespace liveupdate {

using core::framework::Application;
using core::framework::SPServiceContext;
using core::io::FileSystem;

LiveUpdateService::LiveUpdateService() = default;

LiveUpdateService::~LiveUpdateService() = default;

uint32 LiveUpdateService::getVersionMajor() {
    return 0;
}

uint32 LiveUpdateService::getVersionMinor() {
    return 0;
}

uint32 LiveUpdateService::getVersionRevision() {
    return 0;
}

std::string LiveUpdateService::getVersion() {
    return "liveupdate-0.0.0";
}

void LiveUpdateService::init(const SPServiceContext& context) {
    QPLX_LOG_INFO("init");
    updating = false;
    phase = IDLE;
    // Listeners added before init are lost here, so addServiceListener has to come after it.
    listeners.clear();
    availableResources.clear();
    const core::framework::SPApplication application = Application::getInstance();
    resourceManager = application->getResourceManager();
    fileSystem = application->getFileSystem();
    screenWidth = static_cast<int32>(application->getWidthInPixels());
    screenHeight = static_cast<int32>(application->getHeightInPixels());

    const core::SPDictionary background = context->getCheckedValue<core::Dictionary>("background", false);
    if (background) {
        loadBackground(background, "portrait", "Portrait");
        loadBackground(background, "landscape", "Landscape");
    }

    // Without a folder the storage setting is never read, so storage alone has no effect and
    // raises no error.
    const core::SPString folder = context->getCheckedValue<core::String>("folder", false);
    if (folder) {
        const core::SPNumber storage = context->getCheckedValue<core::Number>("storage", false);
        if (!storage) {
            QPLX_THROW(core::IllegalStateException,
                       "If you specify the 'folder' property you need to also specify the 'storage' property");
        }
        registerFolderResources(static_cast<FileSystem::StorageType>(storage->uint32Value()), folder->getText());
    }
}

// A missing id throws, but a picture that fails to load leaves the member as it was. Any key other
// than "portrait" fills the landscape picture.
void LiveUpdateService::loadBackground(const core::SPDictionary& background, const std::string& key,
                                       const std::string& name) {
    const core::SPString id = background->getCheckedValue<core::String>(key, false);
    if (!id) {
        QPLX_THROW(core::IllegalArgumentException, "The given key " + key + " not found in the background dictionary.");
    }
    std::string error;
    const core::SPTexture2D texture = splash::ResourcePicture::load(id->getText(), core::Image::FORMAT_PNG, error);
    if (!texture) {
        QPLX_LOG_DEBUG("%s background '%s' cannot be loaded: %s", name, id->getText(), error);
        return;
    }
    QPLX_LOG_DEBUG("%s background found for %s: %s", name, key, id->getText());
    (key == "portrait" ? portraitBackground : landscapeBackground) = texture;
}

// The storage argument only says where the folder is listed; the resources themselves are added
// under TEMPORARY_STORAGE, with the listed path as both id and path.
void LiveUpdateService::registerFolderResources(FileSystem::StorageType storage, const std::string& folder) {
    std::vector<std::string> paths;
    fileSystem->listContentsOfDirectoryRecursive(paths, storage, folder, ".*$", false, false, true);
    for (const std::string& path : paths) {
        resourceManager->addResource(path, path, FileSystem::TEMPORARY_STORAGE, true);
    }
}

void LiveUpdateService::end() {
    QPLX_LOG_INFO("end");
    updating = false;
    listeners.clear();
}

void LiveUpdateService::dependenciesSolved(const SPServiceContext&) {
    QPLX_LOG_INFO("dependenciesSolved");
}

void LiveUpdateService::addServiceListener(const SPLiveUpdateServiceListener& listener) {
    // notifyListeners dereferences each entry without a check, so an empty pointer must not get
    // into the list.
    if (!listener) {
        QPLX_LOG_WARNING("An empty live-update listener was not added");
        return;
    }
    // Compares pointers, so the same listener object added twice still gets each notice once.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void LiveUpdateService::startUpdate() {
    updating = true;
    // Set before the resource manager is asked, so that an answer given from within the call is
    // already accepted.
    phase = CHECKING;
    updateResources.clear();
    availableResources.clear();
    updateIndex = 0;
    resourceManager->checkForUpdates(this);
}

void LiveUpdateService::updateCheckFinished(bool upToDate) {
    if (phase != CHECKING) {
        QPLX_LOG_WARNING("An update check answer came while no check was asked for: ignored");
        return;
    }
    if (upToDate) {
        // Nothing to fetch: listeners get onUpdateFinished with an empty list and no
        // onUpdateStarted before it.
        finish(std::vector<std::string>());
        return;
    }
    updateIndex = 0;
    availableResources.clear();
    phase = WALKING;
    resourceManager->synchronizeResources(this);
}

void LiveUpdateService::resourcesSynchronizationStarted(const std::vector<std::string>& ids) {
    if (phase != WALKING) {
        QPLX_LOG_WARNING("A synchronisation start came while no synchronisation was asked for: ignored");
        return;
    }
    for (const std::string& id : ids) {
        QPLX_LOG_INFO("resourcesSynchronizationStarted: %s", id);
    }
    updateResources = ids;
    notifyListeners([this](LiveUpdateServiceListener& listener) { listener.onUpdateStarted(updateResources); });
    updateIndex = 0;
    // The phase is checked again because a listener may have called startUpdate. With an empty
    // list nothing is requested, and resourcesSynchronizationFinished ends the update instead.
    if (phase == WALKING && !updateResources.empty()) {
        requestCurrent();
    }
}

void LiveUpdateService::requestCurrent() {
    // The data is not needed here: the resource manager reports through this delegate.
    resourceManager->loadResource(updateResources[updateIndex], this);
}

// Both ids are normalised, so two spellings of one resource match. The bound check comes first
// because updateIndex equals the list's size once the last resource has come.
bool LiveUpdateService::isAwaited(const std::string& id) const {
    return phase == WALKING && updateIndex < updateResources.size() &&
           resourceManager->normalizeId(id) == resourceManager->normalizeId(updateResources[updateIndex]);
}

void LiveUpdateService::resourceAvailable(const std::string& id) {
    QPLX_LOG_INFO("resourceAvailable: %s", id);
    if (!isAwaited(id)) {
        QPLX_LOG_WARNING("Resource '%s' is not the one the update waits for: its notice is ignored", id);
        return;
    }
    // Recorded before the listeners are told, so a repeated notice for this resource no longer
    // matches the awaited one. With resources a and b, the notice for a moves the index to 1 and b
    // is requested; the notice for b moves it to 2, and the update finishes with both.
    availableResources.push_back(id);
    ++updateIndex;
    notifyListeners([&id](LiveUpdateServiceListener& listener) { listener.onResourceAvailable(id); });
    // A listener that calls startUpdate empties the lists and zeroes the index; without this
    // return, 0 >= 0 would finish the new update while its check is still unanswered.
    if (phase != WALKING) {
        return;
    }
    if (updateIndex >= updateResources.size()) {
        finish(availableResources);
    } else {
        requestCurrent();
    }
}

// Unlike the other resource notices, progress is passed on whatever the phase or the awaited id,
// and listeners get the translated name rather than the id.
void LiveUpdateService::resourceProgress(const std::string& id, float64 progress) {
    const std::string name = resourceManager->translate(id);
    notifyListeners([&name, progress](LiveUpdateServiceListener& listener) { listener.onUpdateProgress(name, progress); });
}

void LiveUpdateService::resourcesSynchronizationFinished() {
    QPLX_LOG_INFO("resourcesSynchronizationFinished");
    // When the last resource has already ended the update, the phase is FINISHED and this notice
    // must not report the end a second time.
    if (phase != WALKING) {
        QPLX_LOG_DEBUG("The update is not walking its resources: the end notice is ignored");
        return;
    }
    // With three resources announced and one available, two are still awaited and the update stays
    // open. An empty list gives 0 < 0, so it goes on to finish.
    if (updateIndex < updateResources.size()) {
        // The walk ends the update once its last resource is available.
        QPLX_LOG_DEBUG("The update still waits for %u resources", static_cast<uint32>(updateResources.size() - updateIndex));
        return;
    }
    finish(availableResources);
}

void LiveUpdateService::resourceError(const std::string& id, int32 detail) {
    if (!isAwaited(id)) {
        QPLX_LOG_WARNING("Resource '%s' is not the one the update waits for: its error (%d) is ignored", id, detail);
        return;
    }
    // One failed resource ends the whole walk: later notices for it no longer find WALKING.
    // Setting the phase before the listeners are told lets one of them call startUpdate without
    // its CHECKING being overwritten.
    phase = FAILED;
    const std::string message = core::util::StringUtils::format("Error updating resource: %s", id.c_str());
    notifyListeners([&message](LiveUpdateServiceListener& listener) { listener.onUpdateError(message); });
}

void LiveUpdateService::finish(const std::vector<std::string>& ids) {
    // As in resourceError, the phase changes before the listeners hear of it, so a restart from
    // within onUpdateFinished keeps its own phase.
    phase = FINISHED;
    // A copy: a listener may start a new update while it is told.
    const std::vector<std::string> finished = ids;
    notifyListeners([&finished](LiveUpdateServiceListener& listener) { listener.onUpdateFinished(finished); });
}

} // namespace liveupdate
} // namespace service
} // namespace tessarine
} // namespace com
