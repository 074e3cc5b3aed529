#include "platform/GLES1TextureQuad.h"

#include <GLES/gl.h>

namespace platform {

namespace {

// A strip over the whole viewport, and where each corner takes its texel from.
const GLfloat corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat texels[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

} // namespace

GLES1TextureQuad::GLES1TextureQuad() {
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, texels);
}

void GLES1TextureQuad::drawAt(uint32 texture, int32 x, int32 y, uint32 width, uint32 height) {
    glViewport(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // Bound again every time: a texture changed by another context of the share group is only seen anew after
    // it is bound again.
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace platform
