#ifndef COM_TESSARINE_CORE_GRAPHICS_QUADEDGES_H
#define COM_TESSARINE_CORE_GRAPHICS_QUADEDGES_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @struct QuadEdges
 An axis-aligned quad by its four edges rather than an origin and a size:
 quads that share an edge given alike share it to the bit, which an origin
 plus a size worked out for each does not promise. A left greater than the
 right, or a top below the bottom, is a quad drawn flipped.
*/
struct QuadEdges {
    float32 left;
    float32 top;
    float32 right;
    float32 bottom;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
