/*
 * Picks the quad for the context's OpenGL ES version; only the 2.0 quad has a build step that can
 * fail, and then it is destroyed and null returned with the error filled in.
 */
#include "platform/GLTextureQuad.h"

#include "platform/GLES1TextureQuad.h"
#include "platform/GLES2TextureQuad.h"

namespace platform {

GLTextureQuad::~GLTextureQuad() = default;

void GLTextureQuad::draw(uint32 texture, uint32 width, uint32 height) {
    drawAt(texture, 0, 0, width, height);
}

std::unique_ptr<GLTextureQuad> GLTextureQuad::create(bool openGLES2, std::string& error) {
    if (!openGLES2) {
        return std::unique_ptr<GLTextureQuad>(new GLES1TextureQuad());
    }
    std::unique_ptr<GLES2TextureQuad> quad(new GLES2TextureQuad());
    if (!quad->build(error)) {
        return nullptr;
    }
    return quad;
}

} // namespace platform
