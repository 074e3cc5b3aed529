/*
 * Records which wrapper and storage sit at each GL binding point and framebuffer attachment point.
 * Binding points are a flat vector of slots, each owning one engine protection of its wrapper.
 * Attachments are kept per framebuffer name and hold their wrappers through hidden properties
 * instead. attach depends on bind having put the framebuffer in its slot first, since it takes the
 * framebuffer's wrapper from there.
 */
#include "com/tessarine/service/js/core/WebGLObjectHolders.h"

#include <GLES2/gl2.h>

#include <string>

#include "com/tessarine/service/js/engine/PrivateProperties.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

// The header gives the values; these definitions give the constants storage for uses that bind a
// reference.
const uint32 WebGLObjectHolders::attribs;
const uint32 WebGLObjectHolders::textureUnits;
const size_t WebGLObjectHolders::NO_SLOT;

namespace {

// The index of a texture target among a unit's two; 2 for one that binds nothing.
uint32 targetIndex(uint32 target) {
    return target == GL_TEXTURE_2D ? 0 : target == GL_TEXTURE_CUBE_MAP ? 1 : 2;
}

// Lives as long as the process, so at can return a reference to it for a slot that was never
// filled.
const WebGLObjectHolders::Object nothing;

} // namespace

size_t WebGLObjectHolders::attribSlot(uint32 index) {
    // FIRST_ATTRIB is 5, so attribute 3 has slot 8 and attribute 31 has slot 36.
    return index < attribs ? FIRST_ATTRIB + index : NO_SLOT;
}

size_t WebGLObjectHolders::textureSlot(uint32 unit, uint32 target) {
    const uint32 index = targetIndex(target);
    // Textures follow the attributes from slot 37, two per unit: the cube map of unit 2 is 37 + 2
    // * 2 + 1 = 42.
    return unit < textureUnits && index < 2 ? FIRST_ATTRIB + attribs + unit * 2 + index : NO_SLOT;
}

void WebGLObjectHolders::bind(JSContextRef ctx, size_t slot, const Object& object) {
    if (slot == NO_SLOT) {
        return;
    }
    // Name 0 binds nothing, whatever wrapper gave it (one whose object was deleted).
    const Object wanted = object.name != 0 ? object : Object();
    if (slot >= slots.size()) {
        // Unbinding a slot beyond the end leaves the vector as it is, for there is nothing to let
        // go of.
        if (wanted.name == 0) {
            return;
        }
        // Growing may move the slots, and object may be a reference that at gave into them; wanted
        // is a copy, so it survives.
        slots.resize(slot + 1);
    }
    Object& held = slots[slot];
    // Games bind the same object again and again: that costs no protection.
    if (wanted.wrapper != held.wrapper) {
        // Protections are counted by the engine: a buffer in two slots is protected twice and
        // outlives the release of either.
        if (wanted.wrapper != nullptr) {
            JSValueProtect(ctx, wanted.wrapper);
        }
        if (held.wrapper != nullptr) {
            JSValueUnprotect(ctx, held.wrapper);
        }
    }
    // Assigned even when the wrapper is the same, as name or storage may differ, for instance
    // after a finalizer emptied them.
    held = wanted;
}

const WebGLObjectHolders::Object& WebGLObjectHolders::at(size_t slot) const {
    return slot < slots.size() ? slots[slot] : nothing;
}

SPWebGLStorage WebGLObjectHolders::storageAt(size_t slot, uint32 boundName) const {
    const Object& held = at(slot);
    return boundName != 0 && held.name == boundName ? held.storage : SPWebGLStorage();
}

void WebGLObjectHolders::hide(JSContextRef ctx, const Framebuffer& framebuffer, uint32 point, JSObjectRef wrapper) {
    if (ctx != nullptr && framebuffer.wrapper != nullptr) {
        // Each point has a property name of its own, such as "attachment 36064" for
        // GL_COLOR_ATTACHMENT0, so a new attachment replaces the old one there.
        engine::setPrivateProperty(ctx, framebuffer.wrapper, ("attachment " + std::to_string(point)).c_str(), wrapper);
    }
}

bool WebGLObjectHolders::attach(JSContextRef ctx, uint32 framebuffer, uint32 point, const Object& object) {
    const Object& bound = at(FRAMEBUFFER);
    if (framebuffer == 0 || bound.name != framebuffer || bound.wrapper == nullptr) {
        return false;
    }
    Framebuffer& attached = framebuffers[framebuffer];
    // A bare pointer without a protection of its own: framebufferDeleted has to remove the record
    // when the framebuffer goes.
    attached.wrapper = bound.wrapper;
    hide(ctx, attached, point, object.name != 0 ? object.wrapper : nullptr);
    if (object.name != 0) {
        attached.points[point] = object;
    } else {
        attached.points.erase(point);
    }
    return true;
}

void WebGLObjectHolders::deleted(JSContextRef ctx, JSObjectRef wrapper, uint32 boundFramebuffer) {
    // Empty slots have a null wrapper too, so a null here would match them all.
    if (wrapper == nullptr) {
        return;
    }
    // The loop does not stop at the first match: one buffer can be held by ARRAY_BUFFER and
    // several attributes, each with a protection to release.
    for (Object& held : slots) {
        if (held.wrapper == wrapper) {
            if (ctx != nullptr) {
                JSValueUnprotect(ctx, held.wrapper);
                held = Object();
            } else {
                // Finalized as the global context ends: its protection goes at clear, or when the slot takes another.
                held.name = 0;
                held.storage.reset();
            }
        }
    }
    // attach refuses framebuffer 0, so 0 has no record and the search ends here.
    const auto framebuffer = framebuffers.find(boundFramebuffer);
    if (framebuffer == framebuffers.end()) {
        return;
    }
    std::map<uint32, Object>& points = framebuffer->second.points;
    for (auto point = points.begin(); point != points.end();) {
        if (point->second.wrapper == wrapper) {
            // The property goes before the entry, whose key names it. The same object may be
            // attached at more than one point, so the walk continues.
            hide(ctx, framebuffer->second, point->first, nullptr);
            point = points.erase(point);
        } else {
            ++point;
        }
    }
}

void WebGLObjectHolders::framebufferDeleted(JSContextRef ctx, uint32 framebuffer) {
    const auto found = framebuffers.find(framebuffer);
    if (found == framebuffers.end()) {
        return;
    }
    for (const auto& point : found->second.points) {
        // The framebuffer's wrapper may outlive the GL object while a script still refers to it;
        // without this it would keep the attached wrappers alive.
        hide(ctx, found->second, point.first, nullptr);
    }
    framebuffers.erase(found);
}

void WebGLObjectHolders::clear(JSContextRef ctx) {
    for (const Object& held : slots) {
        if (held.wrapper != nullptr && ctx != nullptr) {
            JSValueUnprotect(ctx, held.wrapper);
        }
    }
    // The slots are the only record of which protections are owed, so they are emptied after the
    // releases above.
    slots.clear();
    // The framebuffers' wrappers go with the context, and what they hide with them.
    framebuffers.clear();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
