/*
 * Turns two application events into session lengths that outlive the process. Activation notes the
 * start time, then reads the file left by an earlier session, reports its duration and deletes it;
 * deactivation writes the time elapsed since that start to the same file. A session is therefore
 * reported at a later activation and not when it ends. The listener callbacks arrive only between
 * init and end, which add and remove the service at the application. File and report errors
 * derived from std::exception are logged here, so they do not reach the application's event
 * dispatch.
 */
#include "com/tessarine/service/analytics/SessionAnalyticsService.h"

#include <cstring>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/Timer.h"
#include "com/tessarine/service/analytics/TelemetryReport.h"

QPLX_REGISTER_CLASS(com::tessarine::service::analytics::SessionAnalyticsService)

namespace com {
namespace tessarine {
namespace service {
namespace analytics {

using core::framework::Application;
using core::framework::SPApplicationEvent;
using core::framework::SPServiceContext;
using core::io::FileSystem;

const std::string SessionAnalyticsService::FILE_NAME = com::tessarine::core::io::HostFiles::ANALYTICS;

SessionAnalyticsService::SessionAnalyticsService() = default;

SessionAnalyticsService::~SessionAnalyticsService() = default;

uint32 SessionAnalyticsService::getVersionMajor() {
    return 0;
}

uint32 SessionAnalyticsService::getVersionMinor() {
    return 0;
}

uint32 SessionAnalyticsService::getVersionRevision() {
    return 0;
}

std::string SessionAnalyticsService::getVersion() {
    return "session-analytics-0.0.0";
}

void SessionAnalyticsService::init(const SPServiceContext& context) {
    if (initialized) {
        QPLX_THROW(core::IllegalStateException,
                   "Trying to initialize SessionAnalyticsService that was already initialized.");
    }
    // The code is read once here and kept, since reports are built later, when no context is at
    // hand.
    compilationCode = context->getCheckedDefaultValue<core::String>("compilationCode", core::String("Unknown"))->getText();
    const core::framework::SPApplication app = Application::getInstance();
    // Kept as a weak pointer: the application holds its listeners, so a shared one would make the
    // two own each other.
    application = app;
    // The module manager registers a listener service too; the application keeps each listener once.
    app->addApplicationListener(getSPThis<core::framework::ApplicationListener>());
    // Set last, so an exception in the steps above leaves the service uninitialised and init can
    // be called again.
    initialized = true;
}

void SessionAnalyticsService::end() {
    if (!initialized) {
        QPLX_THROW(core::IllegalStateException, "Trying to end SessionAnalyticsService with non initialized state");
    }
    // When the application is already gone there is no listener list to leave, and only the flag
    // is cleared.
    if (const core::framework::SPApplication app = application.lock()) {
        app->removeApplicationListener(getSPThis<core::framework::ApplicationListener>());
    }
    initialized = false;
}

void SessionAnalyticsService::dependenciesSolved(const SPServiceContext&) {}

// Sessions turn on activation and deactivation alone, so the other application events do nothing.
void SessionAnalyticsService::applicationLaunched(const SPApplicationEvent&) {}

void SessionAnalyticsService::applicationFinished(const SPApplicationEvent&) {}

void SessionAnalyticsService::applicationSuspended(const SPApplicationEvent&) {}

void SessionAnalyticsService::applicationActivatingFromSuspension(const SPApplicationEvent&) {}

void SessionAnalyticsService::applicationTick(const SPApplicationEvent&) {}

void SessionAnalyticsService::applicationEvent(const SPApplicationEvent&) {}

float64 SessionAnalyticsService::now() const {
    // The timer counts seconds and the rest of the class milliseconds: 12.5 s becomes 12500.
    return Application::getInstance()->getTimer()->getSystemTimeInSeconds() * 1000.0;
}

void SessionAnalyticsService::applicationDeactivating(const SPApplicationEvent&) {
    // Without an activation there is no session to measure.
    if (!sessionStarted) {
        QPLX_LOG_DEBUG("No session to save: the application was never activated");
        return;
    }
    // With an activation at 2000 ms and this event at 9500 ms, 7500 is saved.
    saveSessionDuration(now() - sessionStartTime);
}

void SessionAnalyticsService::applicationActivated(const SPApplicationEvent&) {
    sessionStartTime = now();
    sessionStarted = true;
    const float64 duration = getAnalyticsFileDuration();
    // Covers both the -1 of a missing or unreadable file and a stored duration of 0; neither is
    // reported, and a file that exists stays until the next save replaces it.
    if (duration <= 0) {
        return;
    }
    // Later listeners must still hear of the activation, whatever the report does.
    try {
        reportSessionDuration(duration);
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("SessionAnalyticsService Exception: %s", std::string(e.what()));
        // Leaving before the delete keeps the duration on disk, where a later activation can
        // report it unless a deactivation has overwritten it first.
        return;
    }
    // Without this the next activation could report the same session again. It also runs when no
    // endpoint is set, because send then returns normally.
    deleteAnalyticsFile();
}

void SessionAnalyticsService::saveSessionDuration(float64 milliseconds) {
    try {
        const core::SPData data = std::make_shared<core::Data>(static_cast<uint32>(sizeof milliseconds));
        // The raw bytes of the double are stored, with no header or conversion, so
        // getAnalyticsFileDuration must read the same type.
        std::memcpy(data->getBytes(), &milliseconds, sizeof milliseconds);
        Application::getInstance()->getFileSystem()->saveFile(FileSystem::TEMPORARY_STORAGE, FILE_NAME, data);
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("SessionAnalyticsService Exception: %s", std::string(e.what()));
    }
}

// Each failure ends in -1, which the caller's test for values above 0 filters out, so no separate
// error result is needed.
float64 SessionAnalyticsService::getAnalyticsFileDuration() {
    try {
        const core::io::SPFileSystem fileSystem = Application::getInstance()->getFileSystem();
        if (!fileSystem->exists(FileSystem::TEMPORARY_STORAGE, FILE_NAME)) {
            return -1.0;
        }
        const core::SPData data = fileSystem->loadFile(FileSystem::TEMPORARY_STORAGE, FILE_NAME);
        float64 duration = -1.0;
        // The length is checked before the copy: a file of 5 bytes would otherwise be read past
        // its end.
        if (!data || data->getLength() != sizeof duration) {
            return -1.0;
        }
        std::memcpy(&duration, data->getBytes(), sizeof duration);
        return duration;
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("SessionAnalyticsService Exception: %s", std::string(e.what()));
        return -1.0;
    }
}

// Catches its own exceptions because applicationActivated calls it outside its try block.
void SessionAnalyticsService::deleteAnalyticsFile() {
    try {
        Application::getInstance()->getFileSystem()->deleteFile(FileSystem::TEMPORARY_STORAGE, FILE_NAME);
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("SessionAnalyticsService Exception: %s", std::string(e.what()));
    }
}

// Has no try block of its own: exceptions from the system information or from sending go to
// applicationActivated, which then keeps the file.
void SessionAnalyticsService::reportSessionDuration(float64 milliseconds) {
    const core::framework::SPSystemInfo systemInfo = Application::getInstance()->getSystemInfo();
    TelemetryReport report("/track/register/__event.gif?");
    report.add("udid", systemInfo->getDeviceId());
    report.add("apicode", "1.0");
    report.add("code", compilationCode);
    // Sends "1" for iOS and "0" for every other platform.
    report.add("os", systemInfo->getPlatform() == core::framework::SystemInfo::PLATFORM_IOS ? "1" : "0");
    report.add("version", systemInfo->getOSVersion());
    report.add("model", systemInfo->getDeviceModelName());
    report.add("event", "GAME_SESSION");
    report.add("bundle", systemInfo->getApplicationId());
    report.add("duration", core::util::StringUtils::toString(milliseconds));
    report.send();
}

} // namespace analytics
} // namespace service
} // namespace tessarine
} // namespace com
