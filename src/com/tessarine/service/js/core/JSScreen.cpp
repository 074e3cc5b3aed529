/*
 * Answers the screen's size in points from the application's system information. The four script
 * values run through two getters into inPoints, which fetches the information anew, picks width or
 * height and divides by the scale. Nothing is cached between accesses.
 */
#include "com/tessarine/service/js/core/JSScreen.h"

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/service/js/core/BindingCall.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

using com::tessarine::core::framework::SPSystemInfo;

SPSystemInfo systemInfo() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    // Empty without an application; inPoints turns that into 0.
    return application ? application->getSystemInfo() : SPSystemInfo();
}

// Pixels over the screen's scale, in single precision as the platform gives them.
JSValueRef inPoints(JSContextRef ctx, bool width) {
    const SPSystemInfo info = systemInfo();
    if (!info) {
        return JSValueMakeNumber(ctx, 0);
    }
    // Both operands of the division are single precision and only the quotient is widened: 1170
    // pixels at scale 3 give 390.
    const float32 pixels =
        static_cast<float32>(width ? info->getScreenWidthInPixels() : info->getScreenHeightInPixels());
    return JSValueMakeNumber(ctx, static_cast<double>(pixels / info->getScreenScale()));
}

JSValueRef getWidth(const BindingCall& call) {
    return inPoints(call.ctx, true);
}

JSValueRef getHeight(const BindingCall& call) {
    return inPoints(call.ctx, false);
}

// The avail values share the getters of the full size, so nothing is deducted for system bars.
// There are no setters.
const JSStaticValue screenValues[] = {
    {"width", bindingGetter<getWidth>, nullptr, kJSPropertyAttributeReadOnly},
    {"availWidth", bindingGetter<getWidth>, nullptr, kJSPropertyAttributeReadOnly},
    {"height", bindingGetter<getHeight>, nullptr, kJSPropertyAttributeReadOnly},
    {"availHeight", bindingGetter<getHeight>, nullptr, kJSPropertyAttributeReadOnly},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

void JSScreen::init() {
    defineClass("Screen", screenValues, nullptr);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
