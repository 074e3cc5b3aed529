/*
 * Wraps a native Pattern in a "CanvasPattern" script object that owns its own heap copy, from
 * makeObject until the engine collects the object.
 */
#include "com/tessarine/service/js/core/JSPattern.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::graphics::Pattern;

namespace {

void finalize(JSObjectRef object) {
    // The type here must stay the one makeObject allocates, as the private pointer carries none.
    delete static_cast<Pattern*>(JSObjectGetPrivate(object));
}

} // namespace

void JSPattern::init() {
    defineClass("CanvasPattern", nullptr, nullptr, nullptr, finalize);
}

JSObjectRef JSPattern::makeObject(JSContextRef ctx, const Pattern& pattern) {
    return makeObjectWithPrivate(ctx, new Pattern(pattern));
}

// The pointer is only borrowed: finalize deletes the pattern with its object, so a caller that
// needs it longer must copy it.
Pattern* JSPattern::getPattern(JSContextRef ctx, JSValueRef value) {
    return static_cast<Pattern*>(privateOf(ctx, value));
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
