#ifndef COM_TESSARINE_CORE_GRAPHICS_COMPOSITEBLENDING_H
#define COM_TESSARINE_CORE_GRAPHICS_COMPOSITEBLENDING_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class CompositeBlending
 How the OpenGL ES contexts draw a composite operation: the blend factors for
 premultiplied colours, and whether the operation also empties what lies
 outside the drawn shape.
*/
class CompositeBlending {
public:
    /*! The glBlendFunc source and destination factors; codes without their own are source-over's. */
    static void getFactors(GraphicsContext::BlendMode mode, uint32& source, uint32& destination);

    /*! copy, source-in, source-out, destination-in and destination-atop clear everything outside the shape. */
    static bool isClearing(GraphicsContext::BlendMode mode);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
