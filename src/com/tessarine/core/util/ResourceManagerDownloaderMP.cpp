/*
 * Answers each request inside the call, through the delegate alone, and keeps no state but the
 * manager reference that init stores. Because a download or update reports its resourceError
 * before returning, a loadResource that asked for it goes straight on to look for the file in
 * storage.
 */
#include "com/tessarine/core/util/ResourceManagerDownloaderMP.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/util/Resource.h"
#include "com/tessarine/core/util/ResourceManagerDelegate.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::ResourceManagerDownloaderMP)

namespace com {
namespace tessarine {
namespace core {
namespace util {

ResourceManagerDownloaderMP::ResourceManagerDownloaderMP() = default;

ResourceManagerDownloaderMP::~ResourceManagerDownloaderMP() = default;

void ResourceManagerDownloaderMP::init(const std::string&, const SPResourceManager& manager) {
    // The member is a weak_ptr, so this assignment does not keep the manager alive.
    this->manager = manager;
}

void ResourceManagerDownloaderMP::end() {
}

void ResourceManagerDownloaderMP::checkForUpdates(ResourceManagerDelegate* delegate) {
    if (delegate != nullptr) {
        delegate->updateCheckFinished(false);
    }
}

void ResourceManagerDownloaderMP::synchronize(const std::map<std::string, Resource*>&,
                                              ResourceManagerDelegate* delegate) {
    if (delegate != nullptr) {
        // The pair is sent even with nothing to fetch, so a delegate waiting for the finish still
        // hears it.
        delegate->resourcesSynchronizationStarted(std::vector<std::string>());
        delegate->resourcesSynchronizationFinished();
    }
}

void ResourceManagerDownloaderMP::download(Resource* resource, ResourceManagerDelegate* delegate) {
    // The report needs the resource's id, so a null resource gets none.
    if (delegate != nullptr && resource != nullptr) {
        delegate->resourceError(resource->id, 0);
    }
}

void ResourceManagerDownloaderMP::update(Resource* resource, ResourceManagerDelegate* delegate) {
    if (delegate != nullptr && resource != nullptr) {
        delegate->resourceError(resource->id, 0);
    }
}

bool ResourceManagerDownloaderMP::isUpToDate(const std::string&) {
    return true;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
