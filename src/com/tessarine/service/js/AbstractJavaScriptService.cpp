/*
 * Passes page results on to the registered listeners and replays the last load. This class sets
 * the remembered location only to its starting values; loadFromPath of the deriving service
 * records the real one, and reload feeds that pair back to it. Both notify methods hand the
 * service itself along as a shared pointer.
 */
#include "com/tessarine/service/js/AbstractJavaScriptService.h"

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
    listeners.add(listener);
}

void AbstractJavaScriptService::removeServiceListener(const SPJavaScriptServiceListener& listener) {
    listeners.remove(listener);
}

void AbstractJavaScriptService::notifyPageLoaded() {
    // The copy fixes who is told in this round: when the first listener removes the second, the
    // second is still told once more, and one added meanwhile waits for the next page.
    const std::vector<SPJavaScriptServiceListener> told = listeners.getCopy();
    const SPJavaScriptService self = getSPThis<JavaScriptService>();
    for (const SPJavaScriptServiceListener& listener : told) {
        listener->pageLoaded(self);
    }
}

void AbstractJavaScriptService::notifyPageFailed(const core::SPError& error) {
    const std::vector<SPJavaScriptServiceListener> told = listeners.getCopy();
    // Holding self keeps the service alive to the end of the round, even if a listener drops its
    // last other owner.
    const SPJavaScriptService self = getSPThis<JavaScriptService>();
    for (const SPJavaScriptServiceListener& listener : told) {
        listener->pageFailed(self, error);
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
