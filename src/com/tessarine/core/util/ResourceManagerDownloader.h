#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERDOWNLOADER_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERDOWNLOADER_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/ResourceManager.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ResourceManagerDownloader
 Fetches and refreshes the remote resources of a resource manager. The
 manager creates it by the class name its manifest gives, calls init once and
 end whenever it ends. A downloader reports only through the delegate it is
 given (nothing with a null one) and leaves what it fetches under the
 resource's file name in the resource's storage kind, where the manager looks.
*/
class ResourceManagerDownloader {
public:
    virtual ~ResourceManagerDownloader();

    /*!
     Keeps manager. configuration is the manifest's downloader "config"
     element as XML text, empty when there is none.
    */
    virtual void init(const std::string& configuration, const SPResourceManager& manager) = 0;

    virtual void end() = 0;

    /*! Tells delegate's updateCheckFinished whether anything needs synchronising. */
    virtual void checkForUpdates(ResourceManagerDelegate* delegate) = 0;

    /*! Synchronises the remote resources, by id. */
    virtual void synchronize(const std::map<std::string, Resource*>& resources, ResourceManagerDelegate* delegate) = 0;

    /*! Fetches a resource whose file is missing. */
    virtual void download(Resource* resource, ResourceManagerDelegate* delegate) = 0;

    /*! Refreshes a resource whose file is present. */
    virtual void update(Resource* resource, ResourceManagerDelegate* delegate) = 0;

    /*! Whether the resource of the key is current. */
    virtual bool isUpToDate(const std::string& id) = 0;

    /*! The class object of the implementation: the same answer as its Object::getClass. */
    virtual SPClass getClass() const = 0;

    static SPClass classObject;

protected:
    /*!
     The manager served, empty until init. Not owned: the manager owns its
     downloader, and a downloader that owned the manager back would keep both
     alive for ever.
    */
    std::weak_ptr<ResourceManager> manager;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
