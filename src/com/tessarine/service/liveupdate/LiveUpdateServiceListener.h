#ifndef COM_TESSARINE_SERVICE_LIVEUPDATE_LIVEUPDATESERVICELISTENER_H
#define COM_TESSARINE_SERVICE_LIVEUPDATE_LIVEUPDATESERVICELISTENER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace liveupdate {

/*!
 @class LiveUpdateServiceListener
 Hears the course of a live update (LiveUpdateService): its start with the
 resources to synchronise, progress, each resource made available, its end or
 its error. Main thread only.
*/
class LiveUpdateServiceListener {
public:
    virtual ~LiveUpdateServiceListener();

    /*! The resources the resource manager announced for synchronising. */
    virtual void onUpdateStarted(const std::vector<std::string>& ids) = 0;
    /*! One resource became available. */
    virtual void onResourceAvailable(const std::string& id) = 0;
    /*! How far one resource has come; name is the resource manager's localised id. */
    virtual void onUpdateProgress(const std::string& name, float64 progress) = 0;
    /*! A resource was processed; treated like onResourceAvailable. LiveUpdateService never sends it. */
    virtual void onResourceProcessed(const std::string& id) = 0;
    /*! The update is over: the ids made available, or an empty list. Sent at most once per update. */
    virtual void onUpdateFinished(const std::vector<std::string>& ids) = 0;
    /*! A resource failed to update; the update stops. */
    virtual void onUpdateError(const std::string& message) = 0;

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<LiveUpdateServiceListener> SPLiveUpdateServiceListener;

} // namespace liveupdate
} // namespace service
} // namespace tessarine
} // namespace com

#endif
