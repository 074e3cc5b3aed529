#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_BATCHVERTEXOPAQUE_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_BATCHVERTEXOPAQUE_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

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

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
