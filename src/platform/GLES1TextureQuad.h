#ifndef PLATFORM_GLES1TEXTUREQUAD_H
#define PLATFORM_GLES1TEXTUREQUAD_H

#include "platform/GLTextureQuad.h"

namespace platform {

/*!
 @class GLES1TextureQuad
 The texture quad on OpenGL ES 1.1's fixed pipeline: identity matrices,
 texturing in replace mode, client-side vertex arrays.
*/
class GLES1TextureQuad : public GLTextureQuad {
public:
    /*! Sets up the current context's state for drawing quads. */
    GLES1TextureQuad();

    void drawAt(uint32 texture, int32 x, int32 y, uint32 width, uint32 height) override;
};

} // namespace platform

#endif
