/*
 * Gives script a gradient it can add colour stops to. makeObject copies a native Gradient to the
 * heap for each object, addColorStop changes that copy in place, and finalize deletes it.
 */
#include "com/tessarine/service/js/core/JSGradient.h"

#include "com/tessarine/service/js/core/BindingCall.h"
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

JSValueRef addColorStop(const BindingCall& call) {
    Gradient* gradient = JSGradient::getGradient(call.ctx, call.self);
    if (gradient == nullptr || call.count < 2) {
        return call.undefined();
    }
    const float32 offset = static_cast<float32>(call.number(0));
    // Stays transparent black if valueToColor cannot parse the argument.
    Color4<unsigned char> color(0, 0, 0, 0);
    JSUtilities::valueToColor(call.ctx, call.args[1], color);
    // Scales the channels from 0–255 to 0–1: 255 becomes 1.0 and 51 becomes 0.2.
    gradient->addColorStop(offset, Color4<float>(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                                                 color.a / 255.0f));
    return call.undefined();
}

void finalize(JSObjectRef object) {
    delete static_cast<Gradient*>(JSObjectGetPrivate(object));
}

} // namespace

void JSGradient::init() {
    static const JSStaticFunction functions[] = {
        {"addColorStop", bindingFunction<addColorStop>, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("CanvasGradient", nullptr, functions, nullptr, finalize);
}

JSObjectRef JSGradient::makeObject(JSContextRef ctx, const Gradient& gradient) {
    return makeObjectWithPrivate(ctx, new Gradient(gradient));
}

// The pointer is borrowed: the script object still owns the gradient, so it must not be deleted or
// kept after that object is collected.
Gradient* JSGradient::getGradient(JSContextRef ctx, JSValueRef value) {
    return static_cast<Gradient*>(privateOf(ctx, value));
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
