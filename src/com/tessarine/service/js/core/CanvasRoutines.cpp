#include "com/tessarine/service/js/core/CanvasRoutines.h"

#include "com/tessarine/service/js/core/JSImage.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::GraphicsContext;

SPWebKitTexture CanvasRoutines::imageNodeOf(JSContextRef ctx, JSValueRef value) {
    // A canvas element's class is made from the Image class, so the test admits both.
    if (value == nullptr || !JSValueIsObjectOfClass(ctx, value, JSImage::JSClass()->getClassRef())) {
        return SPWebKitTexture();
    }
    return JSImage::getTextureNode(ctx, value);
}

void CanvasRoutines::drawImage(GraphicsContext& graphics, const SPWebKitTexture& node, const float32* n,
                               std::size_t count) {
    if (!node) {
        return;
    }
    if (node->isTextureDeferred() && node->getTextureFrame() && node->getTextureFrame()->getTexture() &&
        node->getTextureFrame()->getTexture()->getPixelsWide() == 0) {
        node->reloadTextureFromSrc();
    }
    const SPTextureFrame& frame = node->getTextureFrame();
    if (!frame) {
        return;
    }
    switch (count) {
    case 0:
        graphics.drawImage(frame, 0.0f, 0.0f, true);
        break;
    case 2:
        graphics.drawImage(frame, n[0], n[1], true);
        break;
    case 4:
        graphics.drawImage(frame, n[0], n[1], n[2], n[3], true);
        break;
    case 8:
        graphics.drawImage(frame, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], true);
        break;
    default:
        break;
    }
}

TransformationMatrix CanvasRoutines::affine(const float32 v[6]) {
    TransformationMatrix matrix;
    matrix.setAffine(v[0], v[1], v[2], v[3], v[4], v[5]);
    return matrix;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
