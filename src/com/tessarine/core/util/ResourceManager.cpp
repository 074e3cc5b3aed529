/*
 * Keeps one table of built-in data for the whole process, which a manager's loadResource searches
 * before its own declared resources.
 */
#include "com/tessarine/core/util/ResourceManager.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::ResourceManager);

namespace com {
namespace tessarine {
namespace core {
namespace util {

ResourceManager::~ResourceManager() = default;

std::shared_ptr<ResourceManager::StaticResourceMap> ResourceManager::getStaticResources() {
    // A function-local static is built on first use, so even a static initialiser may add data.
    static const std::shared_ptr<StaticResourceMap> resources = std::make_shared<StaticResourceMap>();
    return resources;
}

void ResourceManager::addStaticResource(const std::string& id, const SPData& data) {
    getStaticResources()->insert(StaticResourceMap::value_type(id, data));
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
