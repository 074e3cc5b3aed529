/*
 * Keeps resource pointers in a vector and hands them out by position; adding appends, so the index
 * of an earlier member stays the same.
 */
#include "com/tessarine/core/util/Package.h"

#include "com/tessarine/core/util/ResourceManagerException.h"
#include "com/tessarine/core/util/StringUtils.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

void Package::addResource(Resource* resource) {
    resources.push_back(resource);
}

Resource* Package::getResource(uint32 index) const {
    // With three members, 0 to 2 pass and 3 throws; an empty package refuses even 0.
    if (index >= resources.size()) {
        throw ResourceManagerException(StringUtils::format("Package::getResource = no index [%u] (size = %u)", index,
                                                           static_cast<uint32>(resources.size())));
    }
    return resources[index];
}

uint32 Package::getResourceCount() const {
    return static_cast<uint32>(resources.size());
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
