#ifndef COM_TESSARINE_CORE_GRAPHICS_GRADIENTQUAD_H
#define COM_TESSARINE_CORE_GRAPHICS_GRADIENTQUAD_H

#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/Gradient.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class GradientQuad
 The rectangle the OpenGL ES contexts paint a gradient with: the gradient's
 texture over (x, y, w, h), each corner taking the texture coordinate of its
 place in the gradient's rectangle, mapped through the transform when asked.
*/
class GradientQuad {
public:
    /*!
     @method build
     Fills quad (a vertex type with x, y, u, v floats, in quad order) and
     answers the gradient's texture; nothing (and quad untouched) when the
     gradient has no texture or an empty rectangle.
    */
    template <typename Vertex>
    static SPTexture2D build(const Gradient& gradient, float32 x, float32 y, float32 w, float32 h,
                             const TransformationMatrix* transform, Vertex (&quad)[4]) {
        const SPTexture2D texture = Gradient::getTexture(gradient);
        const Rectangle g = gradient.getBounds();
        if (!texture || g.size.width == 0.0f || g.size.height == 0.0f) {
            return nullptr;
        }
        const float32 corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = corners[i][0];
            quad[i].y = corners[i][1];
            quad[i].u = (corners[i][0] - g.origin.x) / g.size.width;
            quad[i].v = (corners[i][1] - g.origin.y) / g.size.height;
        }
        if (transform != nullptr) {
            transform->mapPointsGeneric(quad, 4);
        }
        return texture;
    }

    /*! The byte every component of the global-alpha colour carries: ⌊globalAlpha × 255⌋. */
    static uint8 alphaByte(float32 globalAlpha) { return static_cast<uint8>(globalAlpha * 255.0f); }
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
