#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLOBJECTHOLDERS_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLOBJECTHOLDERS_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <map>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/WebGLStorage.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLObjectHolders
 What holds each WebGL object, and so keeps it alive and charged, as a
 browser does: GL's binding points (the array and element buffers, each
 attribute's buffer, the program in use, the renderbuffer, the framebuffer,
 each unit's textures) and the attachment points of the framebuffers the game
 made. A game may bind or attach an object it keeps no reference to
 (bindBuffer(ARRAY_BUFFER, createBuffer())), and its wrapper's collection
 would delete the GL object while GL still draws with it.

 - A binding point protects the wrapper it holds from collection until it
   holds another or the object is deleted.
 - An attachment point keeps the wrapper alive through the framebuffer's
   wrapper, as a property no script sees: what is attached lives as long as
   the framebuffer, and goes with it when the game drops both. It also holds
   the object's storage, which GL keeps attached, deleted or not, until the
   framebuffer goes or lets go of it.

 Each holder notes the object's GL name, so that the budget is charged to the
 storage of the object GL has bound there: a lookup answers the storage only
 while GL still has that very name bound (the caller asks GL), and nothing
 (the call is refused) when the name is not the one noted or no wrapper of
 the right kind owns it. Name 0 has no storage: GL's default textures are
 no game's, and nothing is allocated for them.

 The holders live in the one GL context all WebGL contexts share, so one
 table serves the process (the state keeper's); it lets go of everything
 when the global context ends (clear), while the engine still runs. Main
 thread only; makes no GL call. A ctx given as null (from a finalizer, which
 may not call the engine) lets go of no protection and no property: a wrapper
 is collected only when nothing here holds it, but when the global context
 ends; clear lets go of them then.
*/
class WebGLObjectHolders {
public:
    /*! The binding points, then one per vertex attribute, then one per texture unit and target. */
    enum Slot : size_t { ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER, PROGRAM, RENDERBUFFER, FRAMEBUFFER, FIRST_ATTRIB };

    /*! The most vertex attributes and texture units whose bindings are held. */
    static const uint32 attribs = 32;
    static const uint32 textureUnits = 256;
    /*! The slot of a binding GL does not have, or that is not held: nothing is held there. */
    static const size_t NO_SLOT = static_cast<size_t>(-1);

    /*! The slot of a vertex attribute's buffer; NO_SLOT from attribs on. */
    static size_t attribSlot(uint32 index);
    /*! The slot of a unit's texture of target (TEXTURE_2D or TEXTURE_CUBE_MAP); NO_SLOT for others. */
    static size_t textureSlot(uint32 unit, uint32 target);

    /*! One held object: its GL name, its wrapper and its storage, each empty where there is none. */
    struct Object {
        uint32 name = 0;
        JSObjectRef wrapper = nullptr;
        SPWebGLStorage storage;
    };

    WebGLObjectHolders() = default;
    WebGLObjectHolders(const WebGLObjectHolders&) = delete;
    WebGLObjectHolders& operator=(const WebGLObjectHolders&) = delete;

    /*! slot holds object (name 0: nothing) in place of what it held. */
    void bind(JSContextRef ctx, size_t slot, const Object& object);
    /*! What slot holds; an empty object when nothing. */
    const Object& at(size_t slot) const;
    /*! The storage slot holds while GL has boundName bound there; null otherwise, and for name 0. */
    SPWebGLStorage storageAt(size_t slot, uint32 boundName) const;

    /*!
     object (name 0: nothing) is attached at point of framebuffer, the one
     FRAMEBUFFER holds (the caller has seen that the game made it): the
     framebuffer's wrapper keeps object's alive, and object's storage stays
     held, until the point takes another, the framebuffer goes or the object
     is deleted while framebuffer is bound. False, nothing changed, when FRAMEBUFFER holds
     another framebuffer, or one without a wrapper.
    */
    bool attach(JSContextRef ctx, uint32 framebuffer, uint32 point, const Object& object);

    /*!
     The object of wrapper was deleted: GL unbinds it everywhere and detaches
     it from boundFramebuffer (the framebuffer GL has bound, 0 for none); the
     other framebuffers keep it attached.
    */
    void deleted(JSContextRef ctx, JSObjectRef wrapper, uint32 boundFramebuffer);
    /*! framebuffer was deleted: what it had attached is held by it no more. */
    void framebufferDeleted(JSContextRef ctx, uint32 framebuffer);

    /*! Lets go of everything: the global context, whose engine ctx still runs, ends. */
    void clear(JSContextRef ctx);

private:
    struct Framebuffer {
        JSObjectRef wrapper = nullptr;
        std::map<uint32, Object> points;
    };
    // Hides object's wrapper (null: takes it away) as point's property of the framebuffer's wrapper.
    static void hide(JSContextRef ctx, const Framebuffer& framebuffer, uint32 point, JSObjectRef wrapper);

    std::vector<Object> slots;
    std::map<uint32, Framebuffer> framebuffers;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
