#ifndef COM_TESSARINE_SERVICE_JS_CORE_CANVASROUTINES_H
#define COM_TESSARINE_SERVICE_JS_CORE_CANVASROUTINES_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>

#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class CanvasRoutines
 What the 2D context's methods and Math's fast functions both do beyond a
 plain forward to the graphics context. Main thread only.
*/
class CanvasRoutines {
public:
    /*! The texture node of an Image or canvas element object; empty for anything else. */
    static SPWebKitTexture imageNodeOf(JSContextRef ctx, JSValueRef value);

    /*!
     Draws node's frame with count numbers: 0 at (0, 0) in its natural size,
     2 at (x, y), 4 into (x, y, width, height), 8 from a source rectangle
     into a destination one; the frame's scale applies. A deferred texture
     is built first. Any other count draws nothing.
    */
    static void drawImage(com::tessarine::core::graphics::GraphicsContext& graphics, const SPWebKitTexture& node,
                          const float32* numbers, std::size_t count);

    /*!
     Builds the texture of a picture whose pixels wait for its first drawing
     (a page with WebGL keeps them so); nothing for any other node.
    */
    static void buildDeferredTexture(const SPWebKitTexture& node);
    /*! The matrix of the 2D affine transform (a, b, c, d, e, f). */
    static com::tessarine::core::TransformationMatrix affine(const float32 values[6]);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
