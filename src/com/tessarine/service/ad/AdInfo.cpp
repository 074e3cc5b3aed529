/*
 * Holds a loaded ad's network name and size, fixed at construction.
 */
#include "com/tessarine/service/ad/AdInfo.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::ad::AdInfo)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

AdInfo::AdInfo(const std::string& networkName, uint32 width, uint32 height)
    : networkName(networkName), width(width), height(height) {
}

AdInfo::~AdInfo() = default;

// Returns a reference into this object, so copy the name if it must outlive the AdInfo.
const std::string& AdInfo::getNetworkName() const {
    return networkName;
}

uint32 AdInfo::getWidth() const {
    return width;
}

uint32 AdInfo::getHeight() const {
    return height;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
