/*
 * Answers script requests for a position out of the callbacks of the application's location
 * manager. getCurrentPosition and watchPosition store the script's functions as listeners on the
 * node and see that the manager runs when a new fix is needed. locationChanged writes a fix into
 * the shared position objects and dispatches them, and locationError dispatches a fresh error
 * object. The number of watch listeners decides whether the manager may stop after an answer.
 * attach has to come before any fix can arrive; end undoes it and drops the objects, which is why
 * the callbacks test for null.
 */
#include "com/tessarine/service/js/core/Geolocation.h"

#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/DateTime.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::core::Geolocation)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::framework::Application;
using com::tessarine::core::location::SPLocation;
using com::tessarine::core::location::SPLocationManager;
using utils::JSUtilities;

const char* const Geolocation::POSITION_SUCCESS = "positionsuccess";
const char* const Geolocation::POSITION_ERROR = "positionerror";
const char* const Geolocation::WATCH_SUCCESS = "watchsuccess";
const char* const Geolocation::WATCH_ERROR = "watcherrror";

namespace {

// With no class given, the engine makes an ordinary empty object. Nothing protects it from
// collection yet: the constructor wraps its two at once, and makeErrorObject returns its own for
// immediate dispatch.
JSObjectRef makePlainObject(JSContextRef ctx) {
    return JSObjectMake(ctx, nullptr, nullptr);
}

} // namespace

Geolocation::Geolocation(JSContextRef ctx) : WebKitNode("geolocation"), hasPosition(false) {
    const auto application = Application::getInstance();
    locationManager = application ? application->getLocationManager() : nullptr;
    // A host without a location manager hears of it only when a script asks for a position.
    if (locationManager && !locationManager->isInitialized()) {
        locationManager->init();
    }
    position = std::make_shared<JSProtectedObject>(ctx, makePlainObject(ctx));
    coords = std::make_shared<JSProtectedObject>(ctx, makePlainObject(ctx));
    // Linked once: locationChanged later writes into this same coords object, so the position
    // shows the new values without being linked again.
    JSUtilities::setPropertyAsObject(ctx, position->getObject(), "coords", coords->getObject(), false);
}

Geolocation::~Geolocation() = default;

// Kept out of the constructor because getSPThis needs a shared pointer that already owns the node.
void Geolocation::attach() {
    if (locationManager) {
        locationManager->addLocationListener(getSPThis<Geolocation>());
    }
}

void Geolocation::getCurrentPosition(JSContextRef ctx, JSObjectRef success, JSObjectRef error) {
    // An earlier pair that still waits is dropped here without an answer.
    removeEventListeners(POSITION_SUCCESS);
    removeEventListeners(POSITION_ERROR);
    addEventListener(POSITION_SUCCESS, ctx, success);
    addEventListener(POSITION_ERROR, ctx, error);
    // With no fix so far, the pair waits for locationChanged or locationError. Otherwise the
    // manager is not started, and the stored position answers through the scheduler, so the
    // callback does not run inside this call.
    if (!hasPosition) {
        startManager();
        return;
    }
    const auto application = Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        QPLX_LOG_ERROR_MODULE("JS", "navigator.geolocation: no scheduler to answer from the last position");
        return;
    }
    // The answer may come after a context reset: it reaches only a node that still lives and has not ended.
    const std::weak_ptr<Geolocation> node = getSPThis<Geolocation>();
    // If a fix comes before this runs, locationChanged has already answered and removed the pair,
    // and the dispatch finds no listener from it.
    scheduler->callFunctionAfterDelay(
        [node]() {
            const SPGeolocation geolocation = node.lock();
            if (geolocation && !geolocation->isEnded()) {
                geolocation->deliverPosition();
            }
        },
        0);
}

void Geolocation::watchPosition(JSContextRef ctx, JSObjectRef success, JSObjectRef error) {
    removeEventListeners(WATCH_ERROR);
    removeEventListeners(WATCH_SUCCESS);
    addEventListener(WATCH_ERROR, ctx, error);
    addEventListener(WATCH_SUCCESS, ctx, success);
    startManager();
}

void Geolocation::clearWatch() {
    // The one-shot pair goes as well, since the manager that would answer it is stopped below.
    removeEventListeners(POSITION_SUCCESS);
    removeEventListeners(POSITION_ERROR);
    removeEventListeners(WATCH_SUCCESS);
    removeEventListeners(WATCH_ERROR);
    stopManagerIfRunning();
}

void Geolocation::deliverPosition() {
    if (position) {
        dispatchEventWithObject(POSITION_SUCCESS, position->getObject());
    }
    removeEventListeners(POSITION_SUCCESS);
    removeEventListeners(POSITION_ERROR);
    // A watch needs further fixes, so the manager goes on; without one, a single fix is enough to
    // stop it.
    if (getEventListenerCount(WATCH_SUCCESS) == 0) {
        stopManagerIfRunning();
    }
}

void Geolocation::locationChanged(const SPLocationManager&, const SPLocation& location) {
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    if (isEnded() || !location || !position || !coords || ctx == nullptr) {
        return;
    }
    const JSObjectRef place = coords->getObject();
    const struct {
        const char* name;
        double value;
    } values[] = {
        {"longitude", location->getLongitude()}, {"latitude", location->getLatitude()},
        {"altitude", location->getAltitude()},   {"speed", location->getSpeed()},
        {"accuracy", location->getAccuracy()},
    };
    // Each fix overwrites all five numbers in the same object, so a script that kept an earlier
    // position sees the new values in it.
    for (const auto& value : values) {
        JSUtilities::setPropertyAsValue(ctx, place, value.name, JSValueMakeNumber(ctx, value.value), false);
    }
    const auto timestamp = location->getTimestamp();
    // Scripts get milliseconds: 1700000000 s becomes 1700000000000. The cast comes first so that
    // the product is computed as a double; a fix without a time reports 0.
    const double milliseconds = timestamp ? static_cast<double>(timestamp->getSecondsSince1970()) * 1000.0 : 0.0;
    JSUtilities::setPropertyAsValue(ctx, position->getObject(), "timestamp", JSValueMakeNumber(ctx, milliseconds),
                                    false);
    // From the first fix on, getCurrentPosition answers from the stored objects.
    hasPosition = true;
    deliverPosition();
    // Tested again because a callback run by deliverPosition may have ended the node, which resets
    // position.
    if (position) {
        dispatchEventWithObject(WATCH_SUCCESS, position->getObject());
    }
}

void Geolocation::locationError(const SPLocationManager&, const com::tessarine::core::SPError& error) {
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    if (isEnded() || ctx == nullptr) {
        return;
    }
    // The one-shot pair is used up by a failure, while the watch pair below stays registered and
    // can hear of later fixes and failures. The stored position is left as it was.
    if (getEventListenerCount(POSITION_ERROR) > 0) {
        dispatchEventWithObject(POSITION_ERROR, makeErrorObject(ctx, error));
        removeEventListeners(POSITION_ERROR);
        removeEventListeners(POSITION_SUCCESS);
    }
    if (getEventListenerCount(WATCH_SUCCESS) == 0) {
        stopManagerIfRunning();
    }
    if (getEventListenerCount(WATCH_ERROR) > 0) {
        dispatchEventWithObject(WATCH_ERROR, makeErrorObject(ctx, error));
    }
}

bool Geolocation::isEventSupported(const std::string&) {
    return true;
}

void Geolocation::end() {
    if (locationManager) {
        try {
            // The listener leaves first, so stopping and ending the manager no longer reports to
            // this node. The manager is the application's own; a later node's constructor
            // initialises it when it is not.
            locationManager->removeLocationListener(getSPThis<Geolocation>());
            if (locationManager->isInitialized()) {
                stopManagerIfRunning();
                locationManager->end();
            }
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "navigator.geolocation: ending the location manager failed: %s",
                                  failure.what());
        }
    }
    position.reset();
    coords.reset();
    WebKitNode::end();
}

void Geolocation::startManager() {
    if (!locationManager) {
        QPLX_LOG_ERROR_MODULE("JS", "navigator.geolocation: there is no location manager");
        return;
    }
    if (locationManager->isRunning()) {
        return;
    }
    try {
        locationManager->start();
    } catch (const std::exception& failure) {
        // The failure goes to the log and not to the script: its callbacks stay registered, and
        // the next request comes through here again.
        QPLX_LOG_ERROR_MODULE("JS", "navigator.geolocation: the location manager did not start: %s", failure.what());
    }
}

void Geolocation::stopManagerIfRunning() {
    if (locationManager && locationManager->isRunning()) {
        locationManager->stop();
    }
}

JSObjectRef Geolocation::makeErrorObject(JSContextRef ctx, const com::tessarine::core::SPError& error) const {
    const JSObjectRef object = makePlainObject(ctx);
    // A null error gives an empty message and code 0, so scripts find both properties in either
    // case.
    JSUtilities::setPropertyAsString(ctx, object, "message", error ? error->getMessage() : std::string(), false);
    JSUtilities::setPropertyAsValue(ctx, object, "code", JSValueMakeNumber(ctx, error ? error->getCode() : 0), false);
    return object;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
