#include "com/tessarine/service/js/WebKitContext.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

WebKitContext::WebKitContext() : globalContext(nullptr), generation(0) {}

WebKitContext::~WebKitContext() = default;

WebKitContext* WebKitContext::getInstance() {
    // Never destroyed: holders released during the program's exit may still ask for it.
    static WebKitContext* const instance = new WebKitContext();
    return instance;
}

JSGlobalContextRef WebKitContext::getGlobalContext() const {
    return globalContext;
}

JSObjectRef WebKitContext::getGlobalObject() const {
    return globalContext ? JSContextGetGlobalObject(globalContext) : nullptr;
}

void WebKitContext::setGlobalContext(JSGlobalContextRef context) {
    globalContext = context;
    ++generation;
}

uint64 WebKitContext::getGlobalContextGeneration() const {
    return generation;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
