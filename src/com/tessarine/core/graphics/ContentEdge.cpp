#include "com/tessarine/core/graphics/ContentEdge.h"

#include "com/tessarine/core/Texture2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// The centre of the last texel of content texels in a side of side texels, as a texture coordinate.
float32 lastCentre(float32 content, uint32 side) {
    if (side == 0 || content <= 0.0f) {
        return 1.0f;
    }
    return (content - 0.5f) / static_cast<float32>(side);
}

} // namespace

ContentEdge ContentEdge::of(const Texture2D& texture) {
    const Dimension2D content = texture.getContentSizeInPixels();
    return ContentEdge{lastCentre(content.width, texture.getPixelsWide()),
                       lastCentre(content.height, texture.getPixelsHigh())};
}

ContentEdge ContentEdge::whole() {
    return ContentEdge{1.0f, 1.0f};
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
