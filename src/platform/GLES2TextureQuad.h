#ifndef PLATFORM_GLES2TEXTUREQUAD_H
#define PLATFORM_GLES2TEXTUREQUAD_H

#include <string>

#include "platform/GLTextureQuad.h"

namespace platform {

/*!
 @class GLES2TextureQuad
 The texture quad on OpenGL ES 2.0: a program that copies the texture,
 drawn from a client-side vertex array.
*/
class GLES2TextureQuad : public GLTextureQuad {
public:
    GLES2TextureQuad();

    /*! Deletes the program (shared with the whole share group, so it would outlive this context). */
    ~GLES2TextureQuad() override;

    /*! Compiles the program and sets up the current context's state; false, with the reason in error, on failure. */
    bool build(std::string& error);

    void drawAt(uint32 texture, int32 x, int32 y, uint32 width, uint32 height) override;

private:
    uint32 program;
};

} // namespace platform

#endif
