#include "com/tessarine/service/js/engine/UnhandledRejections.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"

// The engine library exports this, but its installed headers do not declare it. The callback is called with the
// promise and its reason.
extern "C" void JSGlobalContextSetUnhandledRejectionCallback(JSGlobalContextRef ctx, JSObjectRef function,
                                                              JSValueRef* exception);

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

namespace {

JSValueRef onUnhandledRejection(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                                JSValueRef*) {
    const JSValueRef reason = count > 1 ? arguments[1] : JSValueMakeUndefined(ctx);
    utils::JSUtilities::PrintException(ctx, reason, "unhandled promise rejection", "", false, nullptr);
    return JSValueMakeUndefined(ctx);
}

} // namespace

void reportUnhandledRejections(JSGlobalContextRef ctx) {
    const utils::ScopedJSString name("onUnhandledRejection");
    JSValueRef exception = nullptr;
    JSGlobalContextSetUnhandledRejectionCallback(
        ctx, JSObjectMakeFunctionWithCallback(ctx, name.get(), onUnhandledRejection), &exception);
    if (exception != nullptr) {
        utils::JSUtilities::PrintException(ctx, exception, "unhandled promise rejection", "", false, nullptr);
    }
}

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
