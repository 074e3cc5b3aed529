/*
 * Turns a composite operation into the pair of factors for a fixed-function GL blend, where each
 * result is source × source factor + destination × destination factor on premultiplied colours.
 * Blending reaches only the pixels a shape covers, so isClearing tells the caller which operations
 * must also empty the rest. The two switch on the same modes and have to stay in step.
 */
#include "com/tessarine/core/graphics/CompositeBlending.h"

#include <GLES2/gl2.h>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

void CompositeBlending::getFactors(GraphicsContext::BlendMode mode, uint32& source, uint32& destination) {
    switch (mode) {
    case GraphicsContext::BLEND_MODE_MULTIPLY:
    case GraphicsContext::BLEND_MODE_DARKER:
        // Half-transparent mid grey (premultiplied 0.25, alpha 0.5) over 0.8 gives 0.25 × 0.8 +
        // 0.8 × 0.5 = 0.6.
        source = GL_DST_COLOR;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case GraphicsContext::BLEND_MODE_SCREEN:
        // Adds s + d × (1 − s), which cannot pass 1: 0.5 over 0.5 gives 0.75.
        source = GL_ONE;
        destination = GL_ONE_MINUS_SRC_COLOR;
        break;
    case GraphicsContext::BLEND_MODE_LIGHTER:
        source = GL_ONE;
        destination = GL_ONE;
        break;
    case GraphicsContext::BLEND_MODE_COPY:
        source = GL_ONE;
        destination = GL_ZERO;
        break;
    case GraphicsContext::BLEND_MODE_SOURCE_IN:
        source = GL_DST_ALPHA;
        destination = GL_ZERO;
        break;
    case GraphicsContext::BLEND_MODE_SOURCE_OUT:
        source = GL_ONE_MINUS_DST_ALPHA;
        destination = GL_ZERO;
        break;
    case GraphicsContext::BLEND_MODE_SOURCE_ATOP:
        // The alphas sum to as × ad + ad × (1 − as) = ad, so the target's coverage stays as it
        // was.
        source = GL_DST_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case GraphicsContext::BLEND_MODE_DESTINATION_OVER:
        source = GL_ONE_MINUS_DST_ALPHA;
        destination = GL_DST_ALPHA;
        break;
    case GraphicsContext::BLEND_MODE_DESTINATION_IN:
        source = GL_ZERO;
        destination = GL_SRC_ALPHA;
        break;
    case GraphicsContext::BLEND_MODE_DESTINATION_OUT:
        source = GL_ZERO;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case GraphicsContext::BLEND_MODE_DESTINATION_ATOP:
        source = GL_ONE_MINUS_DST_ALPHA;
        destination = GL_SRC_ALPHA;
        break;
    case GraphicsContext::BLEND_MODE_XOR:
        source = GL_ONE_MINUS_DST_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    default:
        source = GL_ONE;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    }
}

bool CompositeBlending::isClearing(GraphicsContext::BlendMode mode) {
    // In each of these the destination factor is 0 where the source alpha is 0, so a transparent
    // source wipes the target.
    return mode == GraphicsContext::BLEND_MODE_COPY || mode == GraphicsContext::BLEND_MODE_SOURCE_IN ||
           mode == GraphicsContext::BLEND_MODE_SOURCE_OUT || mode == GraphicsContext::BLEND_MODE_DESTINATION_IN ||
           mode == GraphicsContext::BLEND_MODE_DESTINATION_ATOP;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
