#ifndef COM_TESSARINE_CORE_GRAPHICS_GRAPHICSCONTEXTSTATE_H
#define COM_TESSARINE_CORE_GRAPHICS_GRAPHICSCONTEXTSTATE_H

#include "com/tessarine/core/graphics/GraphicsContext.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class GraphicsContextState
 One level of a graphics context's save/restore stack. Copies copy every
 field: the gradients' stops are copied, the patterns' frames, the clip
 path and the font are shared. Colours are straight (not premultiplied).
*/
class GraphicsContextState {
public:
    /*!
     Identity matrix, colour styles, transparent black colours, empty linear
     gradients, line width 1, butt caps, miter joins, global alpha 1,
     source-over, empty patterns, no clip, text aligned at the start on the
     alphabetic baseline, and a new font "Arial" of size 20.
    */
    GraphicsContextState();

    /*! A new font of a new state: "Arial" of size 20, plain. */
    static SPFont defaultFont();

    TransformationMatrix matrix;
    GraphicsContext::StyleType fillStyleType;
    GraphicsContext::StyleType strokeStyleType;
    Color4<unsigned char> strokeColor;
    Color4<unsigned char> fillColor;
    Gradient fillGradient;
    Gradient strokeGradient;
    float32 lineWidth;
    GraphicsContext::LineCap lineCap;
    GraphicsContext::LineJoin lineJoin;
    float32 globalAlpha;
    GraphicsContext::BlendMode globalCompositeOperation;
    Pattern strokePattern;
    Pattern fillPattern;
    /*! The clip set at this level; empty when none. */
    path::SPPath clipPath;
    GraphicsContext::TextAlign textAlign;
    GraphicsContext::TextBaseline textBaseline;
    SPFont font;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
