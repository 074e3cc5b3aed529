#ifndef COM_TESSARINE_SERVICE_JS_CORE_CANVASSTYLENAMES_H
#define COM_TESSARINE_SERVICE_JS_CORE_CANVASSTYLENAMES_H

#include <string>

#include "com/tessarine/core/graphics/GraphicsContext.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class CanvasStyleNames
 The names of the 2D context's enumerated state, both ways. Matching is
 exact and case-sensitive. A name lookup answers false for an unknown name
 (the caller keeps the current value); a value without a name reads as the
 name of value 0, except composite operations, which read "source-in".
 The tables are built on first use and kept. Main thread only.
*/
class CanvasStyleNames {
public:
    typedef com::tessarine::core::graphics::GraphicsContext GraphicsContext;

    static bool compositeOperation(const std::string& name, GraphicsContext::BlendMode& mode);
    static const char* compositeOperationName(GraphicsContext::BlendMode mode);

    static bool textBaseline(const std::string& name, GraphicsContext::TextBaseline& baseline);
    static const char* textBaselineName(GraphicsContext::TextBaseline baseline);

    static bool textAlign(const std::string& name, GraphicsContext::TextAlign& align);
    static const char* textAlignName(GraphicsContext::TextAlign align);

    static bool lineCap(const std::string& name, GraphicsContext::LineCap& cap);
    static const char* lineCapName(GraphicsContext::LineCap cap);

    static bool lineJoin(const std::string& name, GraphicsContext::LineJoin& join);
    static const char* lineJoinName(GraphicsContext::LineJoin join);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
