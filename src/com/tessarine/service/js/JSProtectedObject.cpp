/*
 * Ties the protection of a script object to the generation of the global context it was made
 * under. The constructor protects the object and records that generation; isAlive compares it with
 * the current one, and the destructor unprotects only if they still match.
 */
#include "com/tessarine/service/js/JSProtectedObject.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace {

// Generations count from 1 once a context was set, so 0 never matches a live one.
const uint64 foreignGeneration = 0;

// Contexts of one group share an engine instance and may exchange values, so comparing groups
// accepts ctx even when it is not the global context itself.
bool inCurrentEngine(JSContextRef ctx) {
    const JSGlobalContextRef global = WebKitContext::getInstance()->getGlobalContext();
    return global != nullptr && JSContextGetGroup(global) == JSContextGetGroup(ctx);
}

} // namespace

JSProtectedObject::JSProtectedObject(JSContextRef ctx, JSObjectRef object) : object(object), generation(foreignGeneration) {
    if (object == nullptr) {
        return;
    }
    JSValueProtect(ctx, object);
    if (inCurrentEngine(ctx)) {
        generation = WebKitContext::getInstance()->getGlobalContextGeneration();
    } else {
        QPLX_LOG_WARNING_MODULE("JS", "A script object outside the global script context stays protected with its context");
    }
}

JSProtectedObject::~JSProtectedObject() {
    if (object != nullptr && isAlive()) {
        JSValueUnprotect(WebKitContext::getInstance()->getGlobalContext(), object);
    }
}

JSObjectRef JSProtectedObject::getObject() const {
    return object;
}

// An object protected in generation 3 is no longer alive once the generation is 4. A null object
// kept generation 0 and is never alive.
bool JSProtectedObject::isAlive() const {
    const WebKitContext* context = WebKitContext::getInstance();
    return generation != foreignGeneration && context->getGlobalContext() != nullptr &&
           generation == context->getGlobalContextGeneration();
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
