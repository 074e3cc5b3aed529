/*
 * Makes requests for callers that need not know the concrete class: create asks the current
 * application, whose createXMLHttpRequest supplies the object.
 */
#include "com/tessarine/core/net/XMLHttpRequest.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::net::XMLHttpRequest);

namespace com {
namespace tessarine {
namespace core {
namespace net {

XMLHttpRequest::~XMLHttpRequest() = default;

std::shared_ptr<XMLHttpRequest> XMLHttpRequest::create() {
    const framework::SPApplication application = framework::Application::getInstance();
    // Without an application there is nothing to ask, so this throws instead of answering null.
    if (!application) {
        QPLX_THROW(IllegalStateException, "There is no application to make requests from.");
    }
    return application->createXMLHttpRequest();
}

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
