#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERDELEGATE_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERDELEGATE_H

#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ResourceManagerDelegate
 Hears how the synchronisation of remote resources goes. A caller passes one
 to the resource manager's loadResource, checkForUpdates or
 synchronizeResources; the manager and its downloader only borrow it, for
 that call and the reports made on its behalf, and never keep it.
*/
class ResourceManagerDelegate {
public:
    virtual ~ResourceManagerDelegate();

    /*! The answer to checkForUpdates: true when nothing needs synchronising, false when synchronizeResources should
     * follow. */
    virtual void updateCheckFinished(bool upToDate) = 0;

    /*! The downloader starts to synchronise these resources; the list may be empty. */
    virtual void resourcesSynchronizationStarted(const std::vector<std::string>& ids) = 0;

    /*! The synchronisation is over. */
    virtual void resourcesSynchronizationFinished() = 0;

    /*! How far the transfer of one resource has come. */
    virtual void resourceProgress(const std::string& id, float64 progress) = 0;

    /*! The resource's file is present and current. */
    virtual void resourceAvailable(const std::string& id) = 0;

    /*! The resource was not fetched; the meaning of detail is the downloader's (the local one passes 0). */
    virtual void resourceError(const std::string& id, int32 detail) = 0;

    /*! The class object of the implementation: the same answer as its Object::getClass. */
    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
