#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERDOWNLOADERMP_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEMANAGERDOWNLOADERMP_H

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/ResourceManagerDownloader.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ResourceManagerDownloaderMP
 The local stand-by downloader: it fetches nothing and answers every request
 at once, inside the call. An update check asks for a synchronisation, a
 synchronisation starts and finishes with no resources, every download or
 update is a resourceError with detail 0, and every resource is up to date.
*/
class ResourceManagerDownloaderMP : public Object, public ResourceManagerDownloader {
    QPLX_CLASS_OBJECT
public:
    ResourceManagerDownloaderMP();
    ~ResourceManagerDownloaderMP() override;

    /*! Keeps manager; the configuration is not read. */
    void init(const std::string& configuration, const SPResourceManager& manager) override;
    void end() override;
    /*! delegate's updateCheckFinished(false). */
    void checkForUpdates(ResourceManagerDelegate* delegate) override;
    /*! delegate's resourcesSynchronizationStarted with no ids, then resourcesSynchronizationFinished. */
    void synchronize(const std::map<std::string, Resource*>& resources, ResourceManagerDelegate* delegate) override;
    /*! delegate's resourceError(resource id, 0). */
    void download(Resource* resource, ResourceManagerDelegate* delegate) override;
    /*! delegate's resourceError(resource id, 0). */
    void update(Resource* resource, ResourceManagerDelegate* delegate) override;
    /*! Always true. */
    bool isUpToDate(const std::string& id) override;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
