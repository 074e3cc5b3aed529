#include "com/tessarine/service/js/core/JSGradient.h"

#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Color4;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

JSValueRef addColorStop(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                        const JSValueRef arguments[], JSValueRef*) {
    Gradient* gradient = JSGradient::getGradient(ctx, thisObject);
    if (gradient == nullptr || argumentCount < 2) {
        return JSValueMakeUndefined(ctx);
    }
    const float32 offset = static_cast<float32>(JSUtilities::toNumberOrDefault(ctx, arguments[0], 0.0));
    Color4<unsigned char> color(0, 0, 0, 0);
    JSUtilities::valueToColor(ctx, arguments[1], color);
    gradient->addColorStop(offset, Color4<float>(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                                                 color.a / 255.0f));
    return JSValueMakeUndefined(ctx);
}

void finalize(JSObjectRef object) {
    delete static_cast<Gradient*>(JSObjectGetPrivate(object));
}

} // namespace

void JSGradient::init() {
    static const JSStaticFunction functions[] = {
        {"addColorStop", addColorStop, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("CanvasGradient", nullptr, functions, nullptr, finalize);
}

JSObjectRef JSGradient::makeObject(JSContextRef ctx, const Gradient& gradient) {
    return makeObjectWithPrivate(ctx, new Gradient(gradient));
}

Gradient* JSGradient::getGradient(JSContextRef ctx, JSValueRef value) {
    return static_cast<Gradient*>(privateOf(ctx, value));
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
