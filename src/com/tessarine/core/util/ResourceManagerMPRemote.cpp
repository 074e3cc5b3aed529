// The resource manager's remote resources: fetched and refreshed through its downloader.

#include "com/tessarine/core/util/ResourceManagerMP.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/ResourceManagerDelegate.h"
#include "com/tessarine/core/util/ResourceManagerDownloader.h"
#include "com/tessarine/core/util/ResourceManagerException.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

void ResourceManagerMP::checkForUpdates(ResourceManagerDelegate* delegate) {
    if (!downloader) {
        QPLX_LOG_ERROR("There is no downloader to check for updates: the resource manager is not initialised");
        return;
    }
    downloader->checkForUpdates(delegate);
}

// Hands the downloader the remote resources only, as plain pointers to objects the manager still
// owns. With no remote resource the downloader is still called, with an empty map.
void ResourceManagerMP::synchronizeResources(ResourceManagerDelegate* delegate) {
    if (!downloader) {
        QPLX_LOG_ERROR("There is no downloader to synchronise with: the resource manager is not initialised");
        return;
    }
    std::map<std::string, Resource*> remoteResources;
    for (const auto& entry : resources) {
        if (entry.second->remote) {
            // Keyed by the resource's own id instead of the table's key, so entries that share an
            // id become one.
            remoteResources[entry.second->id] = entry.second;
        }
    }
    downloader->synchronize(remoteResources, delegate);
}

// Gives no data back: the outcome goes through the delegate or the downloader. A file that is
// absent is downloaded, one that is present is updated if its schedule matches now, and otherwise
// it is reported as available.
void ResourceManagerMP::fetchRemote(Resource* resource, const std::string& key, const std::string& fileName,
                                    ResourceManagerDelegate* delegate) const {
    QPLX_LOG_DEBUG("Is remote");
    if (!downloader) {
        QPLX_LOG_ERROR("There is no downloader to fetch resource '%s' with: the resource manager is not initialised",
                       key);
        return;
    }
    Package* package = resource->package;
    // Only the declared storage counts here. A copy in the application's storage, which
    // findDeclared would accept instead, does not make a resource declared elsewhere downloaded.
    if (getFileSystem()->exists(resource->storage, fileName)) {
        QPLX_LOG_DEBUG("Already downloaded -> Check for Update");
        if (!Cron::matchesNow(resource->update)) {
            QPLX_LOG_DEBUG("Should not update");
            delegate->resourceAvailable(key);
            return;
        }
        QPLX_LOG_DEBUG("Should update");
        downloader->update(resource, delegate);
        // The schedule of the requested resource decides for its whole package: the members are
        // updated too, without a look at their own schedules or at whether their files exist.
        if (package != nullptr) {
            QPLX_LOG_DEBUG("Package found");
            for (uint32 i = 0; i < package->getResourceCount(); ++i) {
                Resource* member = package->getResource(i);
                // The requested resource is a member of its own package and was passed to the
                // downloader above, so it is left out here.
                if (member->id != key) {
                    downloader->update(member, delegate);
                }
            }
        }
        return;
    }
    QPLX_LOG_DEBUG("Not Downloaded -> Download");
    downloader->download(resource, delegate);
    if (package != nullptr) {
        QPLX_LOG_DEBUG("Package found");
        for (uint32 i = 0; i < package->getResourceCount(); ++i) {
            Resource* member = package->getResource(i);
            // Members already present are not fetched again. For a package of a, b and c with b
            // present, a request for a downloads a and then c.
            if (member->id != key && !isMemberDownloaded(member)) {
                downloader->download(member, delegate);
            }
        }
    }
}

bool ResourceManagerMP::isMemberDownloaded(const Resource* member) const {
    // A manifest id that needs normalising is not found by its key: loading its package mate must not fail for it.
    try {
        return isDownloaded(member->id);
    } catch (const ResourceManagerException& exception) {
        QPLX_LOG_WARNING("The package member '%s' is not fetched: %s", member->id, exception.getMessage());
        // The answer true makes fetchRemote pass over this member and go on with the rest of the
        // package.
        return true;
    }
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
