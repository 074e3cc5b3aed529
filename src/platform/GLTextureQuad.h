#ifndef PLATFORM_GLTEXTUREQUAD_H
#define PLATFORM_GLTEXTUREQUAD_H

#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class GLTextureQuad
 Draws a whole texture over the whole viewport of the current framebuffer,
 texel for texel when the sizes match. It is the window's way of showing the
 default framebuffer: OpenGL ES 2.0 has no framebuffer blit, and a textured
 quad works in 1.1 and 2.0 alike.

 A quad owns the GL state of the context it is made in: it sets that state
 once and relies on it staying so, which is why it gets a context of its own.
 Make, use and destroy it with that context current.
*/
class GLTextureQuad {
public:
    /*! A quad for the current context's API; answers nothing, with the reason in error, when that fails. */
    static std::unique_ptr<GLTextureQuad> create(bool openGLES2, std::string& error);

    virtual ~GLTextureQuad();

    /*! Draws texture (a complete RGBA texture) over a viewport of width by height pixels. */
    void draw(uint32 texture, uint32 width, uint32 height);

    /*! The same over the viewport whose lower left corner is at x, y. */
    virtual void drawAt(uint32 texture, int32 x, int32 y, uint32 width, uint32 height) = 0;
};

} // namespace platform

#endif
