/*
 * Keeps one protection for each filled slot, so that bound script objects outlive the script's own
 * references; hold swaps a slot's object, release empties an object's slots, and clear empties
 * them all.
 */
#include "com/tessarine/service/js/core/WebGLBoundObjects.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

const uint32 WebGLBoundObjects::attribs;

void WebGLBoundObjects::hold(JSContextRef ctx, size_t slot, JSObjectRef object) {
    if (slot >= slots.size()) {
        if (object == nullptr) {
            return;
        }
        // Slots grow on demand: unit 0's 2D texture is slot 5 + 32 = 37, which needs 38 entries.
        slots.resize(slot + 1, nullptr);
    }
    JSObjectRef& held = slots[slot];
    // Games bind the same object again and again: that costs no protection.
    if (held == object) {
        return;
    }
    if (object != nullptr) {
        JSValueProtect(ctx, object);
    }
    if (held != nullptr) {
        JSValueUnprotect(ctx, held);
    }
    held = object;
}

void WebGLBoundObjects::release(JSContextRef ctx, JSObjectRef object) {
    if (object == nullptr) {
        return;
    }
    // One object may fill several slots, each with its own protection to undo.
    for (JSObjectRef& held : slots) {
        if (held == object) {
            JSValueUnprotect(ctx, held);
            held = nullptr;
        }
    }
}

void WebGLBoundObjects::clear(JSContextRef ctx) {
    for (JSObjectRef held : slots) {
        if (held != nullptr && ctx != nullptr) {
            JSValueUnprotect(ctx, held);
        }
    }
    slots.clear();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
