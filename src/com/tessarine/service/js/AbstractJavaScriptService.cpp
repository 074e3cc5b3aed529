#include "com/tessarine/service/js/AbstractJavaScriptService.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::AbstractJavaScriptService)

namespace com {
namespace tessarine {
namespace service {
namespace js {

AbstractJavaScriptService::AbstractJavaScriptService() : lastStorage(static_cast<core::io::FileSystem::StorageType>(0)) {
}

AbstractJavaScriptService::~AbstractJavaScriptService() = default;

void AbstractJavaScriptService::exposeApplicationExtension() {
    addJavaScriptExtension(createApplicationJSExtension());
}

void AbstractJavaScriptService::reload() {
    // Copies: the service's own loadFromPath records the location again.
    const core::io::FileSystem::StorageType storage = lastStorage;
    const std::string path = lastPath;
    loadFromPath(storage, path);
}

void AbstractJavaScriptService::addServiceListener(const SPJavaScriptServiceListener& listener) {
    if (!listener) {
        QPLX_THROW(core::IllegalArgumentException, "The given service listener cannot be null");
    }
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void AbstractJavaScriptService::removeServiceListener(const SPJavaScriptServiceListener& listener) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void AbstractJavaScriptService::notifyPageLoaded() {
    const std::vector<SPJavaScriptServiceListener> told = listeners;
    const SPJavaScriptService self = getSPThis<JavaScriptService>();
    for (const SPJavaScriptServiceListener& listener : told) {
        listener->pageLoaded(self);
    }
}

void AbstractJavaScriptService::notifyPageFailed(const core::SPError& error) {
    const std::vector<SPJavaScriptServiceListener> told = listeners;
    const SPJavaScriptService self = getSPThis<JavaScriptService>();
    for (const SPJavaScriptServiceListener& listener : told) {
        listener->pageFailed(self, error);
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
