#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLSTORAGEBINDINGS_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLSTORAGEBINDINGS_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/WebGLStorage.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLStorageBindings
 Whose storage each binding point holds: GL allocates for what is bound
 (texImage2D for the texture of the active unit, bufferData for a buffer
 target, renderbufferStorage for the renderbuffer, the attach functions for
 the framebuffer), and that object's wrapper holds the charge. The bind
 functions note the name they bound and the storage of its wrapper; a
 lookup gives that storage only while GL still has that very name bound
 there (the caller asks GL), and nothing (the call is refused) when the
 name is not the one noted or no wrapper of the right kind owns it. The
 bindings keep no storage alive, except that of the default textures
 (name 0), which live with the GL context.

 One per process, kept by the WebGL state keeper. Main thread only; makes
 no GL call.
*/
class WebGLStorageBindings {
public:
    /*! The most texture units whose bindings are noted. */
    static const uint32 maxTextureUnits = 256;

    /*! texture (its storage, null for another kind's name) is bound to target (TEXTURE_2D or TEXTURE_CUBE_MAP) of unit.
     */
    void bindTexture(uint32 unit, uint32 target, uint32 name, const SPWebGLStorage& storage);
    /*! The storage of the texture GL has bound (boundName) on target of unit; the default texture's for 0. */
    SPWebGLStorage texture(uint32 unit, uint32 target, uint32 boundName);

    void bindRenderbuffer(uint32 name, const SPWebGLStorage& storage);
    SPWebGLStorage renderbuffer(uint32 boundName) const;

    /*! target is ARRAY_BUFFER or ELEMENT_ARRAY_BUFFER. */
    void bindBuffer(uint32 target, uint32 name, const SPWebGLStorage& storage);
    SPWebGLStorage buffer(uint32 target, uint32 boundName) const;

    /*! attachments null: a framebuffer no wrapper owns (the canvas's own, or another kind's name). */
    void bindFramebuffer(uint32 name, const SPWebGLAttachments& attachments);
    /*! What the framebuffer GL has bound (boundName) holds; null when no framebuffer wrapper owns it. */
    SPWebGLAttachments framebuffer(uint32 boundName) const;

    /*! storage's object was deleted: no binding names it any more. */
    void forget(const WebGLStorage* storage);

    /*! The GL context's objects ended with the global context. */
    void clear();

private:
    struct Binding {
        uint32 name = 0;
        std::weak_ptr<WebGLStorage> storage;
    };
    static SPWebGLStorage lookUp(const Binding& binding, uint32 boundName);
    static void forgetIn(Binding& binding, const WebGLStorage* storage);

    // Per unit: TEXTURE_2D, then TEXTURE_CUBE_MAP.
    std::vector<Binding> textureUnits[2];
    SPWebGLStorage defaultTextures[2];
    Binding renderbufferBinding;
    Binding arrayBuffer;
    Binding elementArrayBuffer;
    uint32 framebufferName = 0;
    std::weak_ptr<WebGLAttachments> framebufferAttachments;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
