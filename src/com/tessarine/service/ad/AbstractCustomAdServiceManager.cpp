/*
 * Maps a network name to the ad service registered for it, with one entry per name. Registration
 * and removal both refuse an empty service pointer before they touch the map.
 */
#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::ad::AbstractCustomAdServiceManager)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

namespace {

void checkService(const SPAbstractAdService& service) {
    if (!service) {
        QPLX_THROW(core::NullPointerException, "The given listener cannot be null");
    }
}

} // namespace

AbstractCustomAdServiceManager::AbstractCustomAdServiceManager() = default;

AbstractCustomAdServiceManager::~AbstractCustomAdServiceManager() = default;

void AbstractCustomAdServiceManager::addCustomEventListener(const SPAbstractAdService& service,
                                                            const std::string& networkName) {
    checkService(service);
    // emplace leaves an existing entry alone: a second service added under the same name is
    // ignored until the first is removed.
    customServices.emplace(networkName, service);
}

void AbstractCustomAdServiceManager::removeCustomEventListener(const SPAbstractAdService& service,
                                                               const std::string& networkName) {
    checkService(service);
    // The name selects the entry; an unknown name leaves the map as it was.
    customServices.erase(networkName);
}

SPAbstractAdService AbstractCustomAdServiceManager::getAdServiceForNetwork(const std::string& networkName) {
    if (networkName.empty()) {
        QPLX_THROW(core::NullPointerException, "The given network name cannot be empty");
    }
    // Uses find because operator[] would insert an empty service for an unknown name, and that
    // entry would then block a later emplace.
    const auto found = customServices.find(networkName);
    return found != customServices.end() ? found->second : SPAbstractAdService();
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
