#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLBOUNDOBJECTS_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLBOUNDOBJECTS_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLBoundObjects
 Keeps alive the wrappers of what GL has bound, as a browser does: a game
 may bind an object it keeps no reference to (bindBuffer(ARRAY_BUFFER,
 createBuffer())), and its wrapper's collection would delete the GL object
 while GL still draws with it. Each binding point is a slot holding the
 wrapper it bound, protected from collection until the slot takes another
 or the object is deleted; the charge of its storage stays with the
 wrapper.

 The bindings live in the one GL context all WebGL contexts share, so one
 keeper serves the process; it lets go of everything when the global
 context ends (clear), while the engine still runs. Main thread only.
*/
class WebGLBoundObjects {
public:
    // The binding points, then one per vertex attribute, then one per texture unit and target.
    enum Slot : size_t { ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER, PROGRAM, RENDERBUFFER, FRAMEBUFFER, FIRST_ATTRIB };

    /*! The slot of a vertex attribute's buffer (index below attribs). */
    static size_t attribSlot(uint32 index) { return FIRST_ATTRIB + index; }
    /*! The slot of a unit's texture; target 0 is TEXTURE_2D, 1 TEXTURE_CUBE_MAP. */
    static size_t textureSlot(uint32 unit, uint32 target) { return FIRST_ATTRIB + attribs + unit * 2 + target; }

    /*! The most vertex attributes whose buffers are held. */
    static const uint32 attribs = 32;

    WebGLBoundObjects() = default;
    WebGLBoundObjects(const WebGLBoundObjects&) = delete;
    WebGLBoundObjects& operator=(const WebGLBoundObjects&) = delete;

    /*! slot holds object (null: nothing) in place of what it held. */
    void hold(JSContextRef ctx, size_t slot, JSObjectRef object);
    /*! What slot holds; null when nothing. */
    JSObjectRef heldAt(size_t slot) const { return slot < slots.size() ? slots[slot] : nullptr; }
    /*! A deleted object: GL unbinds it, no slot holds it any more. */
    void release(JSContextRef ctx, JSObjectRef object);
    /*! Lets go of everything: the global context, whose engine ctx still runs, ends. */
    void clear(JSContextRef ctx);

private:
    std::vector<JSObjectRef> slots;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
