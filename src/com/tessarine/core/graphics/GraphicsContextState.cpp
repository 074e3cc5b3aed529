/*
 * Gives a new drawing state its starting values; fields not named in the initialiser list rely on
 * their own default constructors.
 */
#include "com/tessarine/core/graphics/GraphicsContextState.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

GraphicsContextState::GraphicsContextState()
    : fillStyleType(GraphicsContext::STYLE_TYPE_COLOR), strokeStyleType(GraphicsContext::STYLE_TYPE_COLOR),
      lineWidth(1.0f), lineCap(GraphicsContext::LINE_CAP_BUTT), lineJoin(GraphicsContext::LINE_JOIN_MITER),
      globalAlpha(1.0f), globalCompositeOperation(GraphicsContext::BLEND_MODE_SOURCE_OVER),
      textAlign(GraphicsContext::TEXT_ALIGN_START), textBaseline(GraphicsContext::TEXT_BASELINE_ALPHABETIC),
      font(defaultFont()) {
}

// Each call allocates a separate font, so two newly built states share none, unlike a state and
// its copy.
SPFont GraphicsContextState::defaultFont() {
    return std::make_shared<Font>("Arial", 20.0f, Font::PLAIN);
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
