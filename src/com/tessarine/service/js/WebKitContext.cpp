#include "com/tessarine/service/js/WebKitContext.h"

#include "com/tessarine/service/js/ContextDestroyListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

WebKitContext::WebKitContext() : globalContext(nullptr), generation(0), viewportScale(1.0f) {}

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

com::tessarine::core::Dimension2D WebKitContext::getScreenSize() const {
    return screenSize;
}

float32 WebKitContext::getViewportScale() const {
    return viewportScale;
}

void WebKitContext::addContextDestroyListener(ContextDestroyListener* listener) {
    if (listener != nullptr) {
        destroyListeners[listener] = listener;
    }
}

void WebKitContext::removeContextDestroyListener(ContextDestroyListener* listener) {
    destroyListeners.erase(listener);
}

void WebKitContext::notifyContextDestroyListeners() {
    // A copy: a listener may remove itself or others while it is told; those removed are not told.
    const auto listeners = destroyListeners;
    for (const auto& entry : listeners) {
        if (destroyListeners.count(entry.first) != 0) {
            entry.second->contextDestroyed(this);
        }
    }
    destroyListeners.clear();
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
