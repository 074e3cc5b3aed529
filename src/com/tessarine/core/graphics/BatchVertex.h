#ifndef COM_TESSARINE_CORE_GRAPHICS_BATCHVERTEX_H
#define COM_TESSARINE_CORE_GRAPHICS_BATCHVERTEX_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class BatchVertex
 A vertex of a textured quad with a colour: position, texture coordinates and
 a premultiplied RGBA8 colour (bytes r, g, b, a); 20 bytes, the layout GL reads.
*/
struct BatchVertex {
    float32 x;
    float32 y;
    float32 u;
    float32 v;
    uint8 color[4];
};

static_assert(sizeof(BatchVertex) == 20, "BatchVertex reaches GL as 20 packed bytes");

/*!
 @class BatchVertexOpaque
 A vertex of an opaque textured quad: position and texture coordinates; 16
 bytes, the layout GL reads.
*/
struct BatchVertexOpaque {
    float32 x;
    float32 y;
    float32 u;
    float32 v;
};

static_assert(sizeof(BatchVertexOpaque) == 16, "BatchVertexOpaque reaches GL as 16 packed bytes");

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
