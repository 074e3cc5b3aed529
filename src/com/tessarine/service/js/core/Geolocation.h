#ifndef COM_TESSARINE_SERVICE_JS_CORE_GEOLOCATION_H
#define COM_TESSARINE_SERVICE_JS_CORE_GEOLOCATION_H

#include <memory>
#include <string>

#include "com/tessarine/core/location/LocationListener.h"
#include "com/tessarine/core/location/LocationManager.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class Geolocation;
typedef std::shared_ptr<Geolocation> SPGeolocation;

/*!
 @class Geolocation
 The node of navigator.geolocation. The script's callbacks wait as
 listeners of four event types of the node: the one-shot pair of
 getCurrentPosition ("positionsuccess", "positionerror") and the watch pair
 of watchPosition ("watchsuccess", "watcherrror"); only the latest pair of
 each kind waits. The application's location manager runs while a request
 waits: a fix answers the one-shot pair, then the watch; a failure the
 one-shot error callback, then the watch's. One position object, updated
 in place, goes to every success callback.

 The manager is stopped only while it runs: an answer from the stored
 position, or a failure, never stops a stopped manager. The answer from the
 stored position is posted holding the node weakly: a node that went or
 ended meanwhile answers nothing.

 Main thread only.
*/
class Geolocation : public WebKitNode, public com::tessarine::core::location::LocationListener {
    QPLX_CLASS_OBJECT
public:
    /*! The event types the callbacks wait under. */
    static const char* const POSITION_SUCCESS;
    static const char* const POSITION_ERROR;
    static const char* const WATCH_SUCCESS;
    static const char* const WATCH_ERROR;

    /*! A node on the application's location manager (initialised here when it is not), with the position objects. */
    explicit Geolocation(JSContextRef ctx);
    ~Geolocation() override;

    /*! Registers the node as a listener of the manager; call once a shared pointer owns the node. */
    void attach();

    /*! success and error wait as the one-shot pair; answered from the stored position when there is one. */
    void getCurrentPosition(JSContextRef ctx, JSObjectRef success, JSObjectRef error);

    /*! success and error wait as the watch pair; the manager runs. */
    void watchPosition(JSContextRef ctx, JSObjectRef success, JSObjectRef error);

    /*! Drops both pairs and stops the manager. */
    void clearWatch();

    /*! Tells the one-shot success callback the stored position and drops the pair; stops the manager unless watched. */
    void deliverPosition();

    void locationChanged(const com::tessarine::core::location::SPLocationManager& manager,
                         const com::tessarine::core::location::SPLocation& location) override;
    void locationError(const com::tessarine::core::location::SPLocationManager& manager,
                       const com::tessarine::core::SPError& error) override;

    /*! True for every type. */
    bool isEventSupported(const std::string& type) override;

    /*! Leaves the manager, stopping and ending it, drops the position objects, then ends as any node. */
    void end() override;

private:
    void startManager();
    void stopManagerIfRunning();
    JSObjectRef makeErrorObject(JSContextRef ctx, const com::tessarine::core::SPError& error) const;

    com::tessarine::core::location::SPLocationManager locationManager;
    bool hasPosition;
    SPJSProtectedObject position;
    SPJSProtectedObject coords;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
