#ifndef COM_TESSARINE_CORE_GRAPHICS_CONTENTEDGE_H
#define COM_TESSARINE_CORE_GRAPHICS_CONTENTEDGE_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

class Texture2D;

namespace graphics {

/*!
 @class ContentEdge
 Where sampling a texture stops so that it takes only its picture's texels:
 the texture coordinates of the centres of the picture's last column and
 row. A picture or canvas whose sides are not powers of two lies in the
 corner of a larger texture, and linear filtering past those centres takes
 part of each sample from beyond the picture, where a canvas's target holds
 whatever was last there. Clamped to them, a picture or canvas drawn scaled
 or at a fraction of a pixel keeps its last column and row as a browser
 draws them, whoever drew into it (2D, WebGL, the canvas itself), and sprite
 cells still take their neighbours' texels, as there. The OpenGL ES 2.0
 programs clamp every texture coordinate to it; OpenGL ES 1.1, which cannot,
 samples the copies of the last texels that TexturePadding keeps past the
 picture.
*/
struct ContentEdge {
    /*! The largest texture coordinates that sampling takes. */
    float32 s;
    float32 t;

    /*! The edge of texture's content (its whole when it has no size yet). */
    static ContentEdge of(const Texture2D& texture);
    /*! No clamp inside the texture: for one whose whole area is its picture (a gradient's). */
    static ContentEdge whole();
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
