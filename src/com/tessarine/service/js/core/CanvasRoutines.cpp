/*
 * Turns script values into what the graphics context can draw, without keeping state of its own.
 * imageNodeOf finds the native node behind a value, and drawImage picks the overload that suits
 * the count of numbers. Callers run imageNodeOf first, because drawImage itself does not flush a
 * source canvas.
 */
#include "com/tessarine/service/js/core/CanvasRoutines.h"

#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/JSImage.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::service::js::utils::JSUtilities;

SPWebKitTexture CanvasRoutines::imageNodeOf(JSContextRef ctx, JSValueRef value) {
    bool isCanvas = false;
    SPWebKitTexture node = JSImage::getElementNode(ctx, value, isCanvas);
    // A canvas's drawing may still wait in its context's batches: its picture must be complete before it is read.
    if (node && isCanvas) {
        const JSObjectRef canvas = JSValueToObject(ctx, value, nullptr);
        const JSValueRef context = JSUtilities::getPropertyAsValue(ctx, canvas, "__context2d");
        const CanvasContextRecord* record = context != nullptr ? JSCanvas::getContextRecord(ctx, context) : nullptr;
        // A canvas without a context record or graphics context skips the flush, and its node is
        // returned all the same.
        if (record != nullptr && record->getGraphicsContext()) {
            record->getGraphicsContext()->flush();
        }
    }
    return node;
}

void CanvasRoutines::drawImage(GraphicsContext& graphics, const SPWebKitTexture& node, const float32* n,
                               std::size_t count) {
    if (!node) {
        return;
    }
    buildDeferredTexture(node);
    // Read after the build, which may be what gives the node its frame.
    const SPTextureFrame& frame = node->getTextureFrame();
    if (!frame) {
        return;
    }
    // count leaves out the image: a script call with (image, 10, 20, 30, 40) arrives as 4 and
    // draws at (10, 20), 30 wide and 40 high. For 0, n is not read.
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

void CanvasRoutines::buildDeferredTexture(const SPWebKitTexture& node) {
    if (node) {
        node->buildDeferredTexture();
    }
}

TransformationMatrix CanvasRoutines::affine(const float32 v[6]) {
    TransformationMatrix matrix;
    // For example, (1, 0, 0, 1, 10, 20) moves by 10 and 20 without scaling or turning.
    matrix.setAffine(v[0], v[1], v[2], v[3], v[4], v[5]);
    return matrix;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
