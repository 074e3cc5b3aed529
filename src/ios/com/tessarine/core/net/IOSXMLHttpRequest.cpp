#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"

#include <algorithm>
#include <memory>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::net::IOSXMLHttpRequest)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace net {

using ::com::tessarine::core::Error;
using ::com::tessarine::core::NullPointerException;
using ::com::tessarine::core::SPData;
using ::com::tessarine::core::SPError;
using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::framework::SPApplication;
using ::com::tessarine::core::net::SPXMLHttpRequest;
using ::com::tessarine::core::net::SPXMLHttpRequestListener;
using ::com::tessarine::core::util::SPScheduler;

const char* const IOSXMLHttpRequest::NOT_AVAILABLE_MESSAGE = "HTTP requests are not available in this build.";

IOSXMLHttpRequest::IOSXMLHttpRequest() = default;

IOSXMLHttpRequest::~IOSXMLHttpRequest() = default;

void IOSXMLHttpRequest::addXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given listener cannot be null.");
    }
    const auto sameObject = [&listener](const SPXMLHttpRequestListener& entry) {
        return entry.get() == listener.get();
    };
    if (std::none_of(listeners.begin(), listeners.end(), sameObject)) {
        listeners.push_back(listener);
    }
}

void IOSXMLHttpRequest::removeAllXMLHttpRequestListeners() {
    listeners.clear();
}

void IOSXMLHttpRequest::send(const SPData&) {
    const std::shared_ptr<IOSXMLHttpRequest> self =
        std::dynamic_pointer_cast<IOSXMLHttpRequest>(weak_from_this().lock());
    if (!self) {
        QPLX_LOG_ERROR("A request that no shared pointer holds cannot be sent; its listeners hear nothing.");
        return;
    }
    const SPApplication application = Application::getInstance();
    const SPScheduler scheduler = application ? application->getScheduler() : SPScheduler();
    if (!scheduler) {
        QPLX_LOG_ERROR("No scheduler to report the request's end on a later pass; it is reported at once.");
        reportNotAvailable(self);
        return;
    }
    // The call holds the request, so that it lives until its load end even
    // when its sender lets go of it.
    scheduler->callFunctionAfterDelay([self]() { self->reportNotAvailable(self); }, 0);
}

void IOSXMLHttpRequest::reportNotAvailable(const SPXMLHttpRequest& request) {
    const SPError error = std::make_shared<Error>(0, NOT_AVAILABLE_MESSAGE, SPObject());
    // Each notification walks a copy: a listener may add or remove listeners
    // (the usual reader removes them all at its load end) while it is called.
    const Listeners errorListeners = listeners;
    for (const SPXMLHttpRequestListener& listener : errorListeners) {
        listener->onError(request, error);
    }
    const Listeners loadEndListeners = listeners;
    for (const SPXMLHttpRequestListener& listener : loadEndListeners) {
        listener->onLoadEnd(request);
    }
}

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
