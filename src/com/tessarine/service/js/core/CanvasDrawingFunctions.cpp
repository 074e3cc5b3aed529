#include "com/tessarine/service/js/core/CanvasDrawingFunctions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/Point3D.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"
#include "com/tessarine/core/graphics/GraphicsContextState.h"
#include "com/tessarine/core/graphics/ImageDataTransfer.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/CanvasRoutines.h"
#include "com/tessarine/service/js/core/ImageDataTypedArrayAllocator.h"
#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"
#include "com/tessarine/service/js/core/JSGradient.h"
#include "com/tessarine/service/js/core/JSImageData.h"
#include "com/tessarine/service/js/core/JSPath.h"
#include "com/tessarine/service/js/core/JSPattern.h"
#include "com/tessarine/service/js/core/JSShape.h"
#include "com/tessarine/service/js/core/MeasureTextCache.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Color4;
using com::tessarine::core::Point2D;
using com::tessarine::core::Point3D;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::numberCast;
using com::tessarine::core::graphics::AbstractGraphicsContext;
using com::tessarine::core::graphics::Gradient;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::GraphicsContextState;
using com::tessarine::core::graphics::ImageData;
using com::tessarine::core::graphics::ImageDataTransfer;
using com::tessarine::core::graphics::Pattern;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::core::graphics::SPImageData;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// The z that marks the first point of each line of addLines (bit pattern 540C949E).
const float32 LINE_START_MARKER = 2415155216384.0f;

// What a method sees: a binding call and its context's graphics context, a reference (never empty in a body) or,
// for a maker, a pointer (null while the context has none).
template <typename Graphics> struct CallOf : BindingCall {
    Graphics graphics;

    // Argument i as a float: a number or a boolean, anything else (or a missing argument) the default.
    float32 number(size_t i, double defaultValue = 0.0) const {
        return static_cast<float32>(BindingCall::number(i, defaultValue));
    }

    // The first n arguments as floats.
    void numbers(float32* out, size_t n, size_t first = 0) const {
        for (size_t i = 0; i < n; ++i) {
            out[i] = number(first + i);
        }
    }
};
typedef CallOf<GraphicsContext&> Call;
typedef CallOf<GraphicsContext*> MakerCall;

// A method: body runs only while the context has a graphics context; its answer is the method's.
template <JSValueRef (*body)(const Call&)>
JSValueRef method(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                  const JSValueRef arguments[], JSValueRef* exception) {
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, thisObject);
    if (!graphics) {
        return JSValueMakeUndefined(ctx);
    }
    return body(Call{{ctx, thisObject, argumentCount, arguments, exception}, *graphics});
}

// A maker: a method that answers an object of its own (pixels, a size, a style) and draws nothing. Its body runs
// also while the context has no graphics context (a canvas of no pixels has none), so that a game keeping the
// context of a canvas it emptied still gets its objects.
template <JSValueRef (*body)(const MakerCall&)>
JSValueRef maker(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,
                 const JSValueRef arguments[], JSValueRef* exception) {
    if (JSCanvasRenderingContext2D::getRecord(ctx, thisObject) == nullptr) {
        return JSValueMakeUndefined(ctx);
    }
    const SPGraphicsContext graphics = JSCanvasRenderingContext2D::getGraphicsContext(ctx, thisObject);
    return body(MakerCall{{ctx, thisObject, argumentCount, arguments, exception}, graphics.get()});
}

JSValueRef drawImage(const Call& call) {
    if (call.count != 3 && call.count != 5 && call.count != 9) {
        return call.undefined();
    }
    float32 numbers[8];
    call.numbers(numbers, call.count - 1, 1);
    CanvasRoutines::drawImage(call.graphics, CanvasRoutines::imageNodeOf(call.ctx, call.args[0]), numbers,
                              call.count - 1);
    return call.undefined();
}

JSValueRef save(const Call& call) {
    call.graphics.save();
    return call.undefined();
}

JSValueRef restore(const Call& call) {
    call.graphics.restore();
    return call.undefined();
}

JSValueRef dispose(const Call& call) {
    JSCanvasRenderingContext2D::getRecord(call.ctx, call.self)->setGraphicsContext(SPGraphicsContext());
    return call.undefined();
}

JSValueRef translate(const Call& call) {
    if (call.count == 2) {
        call.graphics.translate(call.number(0), call.number(1));
    }
    return call.undefined();
}

JSValueRef rotate(const Call& call) {
    if (call.count == 1) {
        call.graphics.rotate(call.number(0));
    }
    return call.undefined();
}

JSValueRef scale(const Call& call) {
    if (call.count == 2) {
        call.graphics.scale(call.number(0, 1.0), call.number(1, 1.0));
    }
    return call.undefined();
}

// setTransform and transform: a and d default to 1; a seventh argument is the global alpha.
float32* affineArguments(const Call& call, float32 (&values)[6]) {
    values[0] = call.number(0, 1.0);
    values[1] = call.number(1);
    values[2] = call.number(2);
    values[3] = call.number(3, 1.0);
    values[4] = call.number(4);
    values[5] = call.number(5);
    return values;
}

template <void (GraphicsContext::*apply)(const com::tessarine::core::TransformationMatrix&)>
JSValueRef matrixMethod(const Call& call) {
    if (call.count < 6) {
        return call.undefined();
    }
    float32 values[6];
    (call.graphics.*apply)(CanvasRoutines::affine(affineArguments(call, values)));
    if (call.count >= 7) {
        call.graphics.setGlobalAlpha(call.number(6));
    }
    return call.undefined();
}

// The methods taking a rectangle of four numbers.
template <void (GraphicsContext::*apply)(float32, float32, float32, float32)>
JSValueRef rectangleMethod(const Call& call) {
    if (call.count == 4) {
        (call.graphics.*apply)(call.number(0), call.number(1), call.number(2), call.number(3));
    }
    return call.undefined();
}

JSValueRef measureText(const MakerCall& call) {
    if (call.count == 0) {
        return call.undefined();
    }
    // Without a graphics context, in the font a new one starts with.
    const std::string font = call.graphics != nullptr ? JSUtilities::getPropertyAsString(call.ctx, call.self, "font")
                                                      : GraphicsContextState::defaultFont()->toString();
    const std::string text = JSUtilities::valueToString(call.ctx, call.args[0]);
    return MeasureTextCache::measure(call.ctx, font, text);
}

JSValueRef beginPath(const Call& call) {
    if (call.count == 2) {
        call.graphics.beginPath(call.number(0), call.number(1));
    } else {
        call.graphics.beginPath();
    }
    return call.undefined();
}

JSValueRef endPath(const Call& call) {
    return call.undefined();
}

// stroke and fill: a single Path argument draws that path and leaves the current one alone.
template <void (GraphicsContext::*drawPath)(const com::tessarine::core::path::SPPath&),
          void (GraphicsContext::*drawCurrent)()>
JSValueRef pathOrCurrent(const Call& call) {
    const com::tessarine::core::path::SPPath path =
        call.count == 1 ? JSPath::getPath(call.ctx, call.args[0]) : com::tessarine::core::path::SPPath();
    if (path) {
        (call.graphics.*drawPath)(path);
    } else {
        (call.graphics.*drawCurrent)();
    }
    return call.undefined();
}

template <void (GraphicsContext::*apply)(float32, float32)> JSValueRef pointMethod(const Call& call) {
    if (call.count == 2) {
        (call.graphics.*apply)(call.number(0), call.number(1));
    }
    return call.undefined();
}

JSValueRef arc(const Call& call) {
    if (call.count < 5) {
        return call.undefined();
    }
    const bool anticlockwise = call.count >= 6 && JSValueToBoolean(call.ctx, call.args[5]);
    call.graphics.arc(call.number(0), call.number(1), call.number(2), call.number(3), call.number(4),
                      anticlockwise ? 0 : 1);
    return call.undefined();
}

JSValueRef arcTo(const Call& call) {
    if (call.count >= 5) {
        call.graphics.arcTo(call.number(0), call.number(1), call.number(2), call.number(3), call.number(4));
    }
    return call.undefined();
}

JSValueRef bezierCurveTo(const Call& call) {
    if (call.count == 6) {
        call.graphics.bezierCurveTo(call.number(0), call.number(1), call.number(2), call.number(3), call.number(4),
                                    call.number(5));
    }
    return call.undefined();
}

JSValueRef quadraticCurveTo(const Call& call) {
    if (call.count == 4) {
        call.graphics.quadraticCurveTo(call.number(0), call.number(1), call.number(2), call.number(3));
    }
    return call.undefined();
}

JSValueRef closePath(const Call& call) {
    call.graphics.closePath();
    return call.undefined();
}

template <void (GraphicsContext::*apply)(const std::string&, float32, float32)>
JSValueRef textMethod(const Call& call) {
    if (call.count >= 3) {
        (call.graphics.*apply)(JSUtilities::valueToString(call.ctx, call.args[0]), call.number(1), call.number(2));
    }
    return call.undefined();
}

// An ImageData object over a new block of width × height whose bytes a new Uint8ClampedArray owns.
JSValueRef newImageData(const BindingCall& call, uint32 width, uint32 height) {
    ImageDataTypedArrayAllocator allocator(call.ctx);
    uint8* pixels = allocator.allocate(width * height * 4);
    if (pixels == nullptr) {
        return call.fail("IndexSizeError");
    }
    const SPImageData block = std::make_shared<ImageData>(width, height, pixels, false);
    return JSImageData::JSClass()->makeObject(call.ctx, block, allocator.getTypedArray());
}

// Whether width × height pixels fit a typed array (both sides at least 1).
bool fitsTypedArray(int64 width, int64 height) {
    return width * height <= static_cast<int64>(ImageDataTypedArrayAllocator::MAX_BYTES / 4);
}

JSValueRef getImageData(const MakerCall& call) {
    if (call.count < 4) {
        return call.undefined();
    }
    int64 x = call.integer(0);
    int64 y = call.integer(1);
    int64 width = call.integer(2);
    int64 height = call.integer(3);
    if (width == 0 || height == 0) {
        return call.fail("IndexSizeError");
    }
    // A negative size reaches left or up from the corner.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    if (!fitsTypedArray(width, height)) {
        return call.fail("IndexSizeError");
    }
    if (call.graphics == nullptr) {
        // No target, nothing drawn: every pixel is transparent black.
        return newImageData(call, static_cast<uint32>(width), static_cast<uint32>(height));
    }
    GraphicsContext& graphics = *call.graphics;
    // The part on the target's side of its top left corner; what lies left of or above the target stays zero.
    const int64 insideX = std::max<int64>(x, 0);
    const int64 insideY = std::max<int64>(y, 0);
    const int64 insideWidth = width - (insideX - x);
    const int64 insideHeight = height - (insideY - y);
    if (insideX == x && insideY == y) {
        ImageDataTypedArrayAllocator allocator(call.ctx);
        const SPImageData block =
            graphics.getImageData(static_cast<uint32>(x), static_cast<uint32>(y), static_cast<uint32>(width),
                                  static_cast<uint32>(height), true, &allocator);
        if (!block || allocator.getTypedArray() == nullptr || block->pixels == nullptr) {
            return call.fail("IndexSizeError");
        }
        block->ownsPixels = false;
        return JSImageData::JSClass()->makeObject(call.ctx, block, allocator.getTypedArray());
    }
    if (insideWidth <= 0 || insideHeight <= 0 || insideX > 0xffffffffLL || insideY > 0xffffffffLL) {
        return newImageData(call, static_cast<uint32>(width), static_cast<uint32>(height));
    }
    const SPImageData part =
        graphics.getImageData(static_cast<uint32>(insideX), static_cast<uint32>(insideY),
                              static_cast<uint32>(insideWidth), static_cast<uint32>(insideHeight), true, nullptr);
    if (!part || part->pixels == nullptr) {
        return call.fail("IndexSizeError");
    }
    // The part is the right and bottom end of the rectangle, in the block's pixels (scaled as the part is).
    const double scale = static_cast<double>(part->width) / static_cast<double>(insideWidth);
    const int64 blockWidth = part->width + static_cast<int64>((insideX - x) * scale + 0.5);
    const int64 blockHeight = part->height + static_cast<int64>((insideY - y) * scale + 0.5);
    if (!fitsTypedArray(blockWidth, blockHeight)) {
        return call.fail("IndexSizeError");
    }
    ImageDataTypedArrayAllocator allocator(call.ctx);
    uint8* pixels = allocator.allocate(static_cast<uint32>(blockWidth * blockHeight * 4));
    if (pixels == nullptr) {
        return call.fail("IndexSizeError");
    }
    const int64 left = blockWidth - part->width;
    const int64 top = blockHeight - part->height;
    for (uint32 row = 0; row < part->height; ++row) {
        std::memcpy(pixels + ((top + row) * blockWidth + left) * 4, part->pixels + row * part->width * 4,
                    static_cast<std::size_t>(part->width) * 4);
    }
    const SPImageData block = std::make_shared<ImageData>(static_cast<uint32>(blockWidth),
                                                          static_cast<uint32>(blockHeight), pixels, false);
    block->scaled = part->scaled;
    return JSImageData::JSClass()->makeObject(call.ctx, block, allocator.getTypedArray());
}

// What the context multiplies the corner of a block by: a render target's supersampling, for a block read at the
// target's backing-store size.
float32 cornerScale(const GraphicsContext& graphics, const ImageData& block) {
    const auto* context = dynamic_cast<const AbstractGraphicsContext*>(&graphics);
    if (!block.scaled || context == nullptr || !graphics.getTexture()) {
        return 1.0f;
    }
    const float32 factor = context->getSuperSampling();
    return factor > 0.0f ? factor : 1.0f;
}

// The part of block that lands in the target when its corner goes to (x, y), where x or y is negative: the columns
// left of the target and the rows above it are cut off (counted in the block's pixels, of which a block read at the
// backing-store size has several per target pixel), and so is what lies past the target on the side cut. Empty
// when nothing lands inside.
SPImageData insidePart(const GraphicsContext& graphics, const ImageData& block, int32 x, int32 y) {
    const float32 factor = cornerScale(graphics, block);
    const uint64 left = x < 0 ? ImageDataTransfer::scale(static_cast<uint32>(-static_cast<int64>(x)), factor) : 0;
    const uint64 top = y < 0 ? ImageDataTransfer::scale(static_cast<uint32>(-static_cast<int64>(y)), factor) : 0;
    if (left >= block.width || top >= block.height) {
        return nullptr;
    }
    uint64 width = block.width - left;
    uint64 height = block.height - top;
    if (x < 0) {
        width = std::min<uint64>(width, graphics.getWidth());
    }
    if (y < 0) {
        height = std::min<uint64>(height, graphics.getHeight());
    }
    uint8* pixels = width == 0 || height == 0 ? nullptr : new (std::nothrow) uint8[width * height * 4];
    if (pixels == nullptr) {
        return nullptr;
    }
    for (uint64 row = 0; row < height; ++row) {
        std::memcpy(pixels + row * width * 4, block.pixels + ((top + row) * block.width + left) * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    const SPImageData part =
        std::make_shared<ImageData>(static_cast<uint32>(width), static_cast<uint32>(height), pixels, true);
    part->scaled = block.scaled;
    return part;
}

JSValueRef putImageData(const Call& call) {
    if (call.count < 3) {
        return call.undefined();
    }
    const SPImageData block = JSImageData::getNativeImageData(call.ctx, call.args[0]);
    if (!block || block->pixels == nullptr) {
        return call.undefined();
    }
    const int32 x = call.integer(1);
    const int32 y = call.integer(2);
    if (x >= 0 && y >= 0) {
        call.graphics.putImageData(static_cast<uint32>(x), static_cast<uint32>(y), block);
        return call.undefined();
    }
    // The context takes a corner inside the target only (it cuts what lies past the far sides itself): a block
    // that starts left of or above the target is cut to its part inside first.
    const SPImageData inside = insidePart(call.graphics, *block, x, y);
    if (inside) {
        call.graphics.putImageData(static_cast<uint32>(std::max(x, 0)), static_cast<uint32>(std::max(y, 0)), inside);
    }
    return call.undefined();
}

JSValueRef createImageData(const MakerCall& call) {
    if (call.count < 2) {
        return call.fail("Not enought parameters");
    }
    const int32 width = call.integer(0);
    const int32 height = call.integer(1);
    if (width < 1 || height < 1 || !fitsTypedArray(width, height)) {
        return call.fail("IndexSizeError");
    }
    return newImageData(call, static_cast<uint32>(width), static_cast<uint32>(height));
}

JSValueRef clip(const Call& call) {
    call.graphics.clip();
    return call.undefined();
}

JSValueRef createPattern(const MakerCall& call) {
    if (call.count < 2) {
        return call.makeNull();
    }
    const SPWebKitTexture node = CanvasRoutines::imageNodeOf(call.ctx, call.args[0]);
    // The pattern shares the picture's texture: one still waiting to be built would fill nothing.
    CanvasRoutines::buildDeferredTexture(node);
    if (!node || !node->getTextureFrame()) {
        return call.makeNull();
    }
    const SPTextureFrame& source = node->getTextureFrame();
    const SPTextureFrame frame = std::make_shared<TextureFrame>(source->getTexture(), source->getRect());
    frame->setScale(source->getScale());
    frame->setOpaque(source->isOpaque());
    const std::string name = JSUtilities::valueToString(call.ctx, call.args[1]);
    const int32 repetition = name == "repeat-x"    ? Pattern::REPEAT_X
                             : name == "repeat-y"  ? Pattern::REPEAT_Y
                             : name == "no-repeat" ? Pattern::NO_REPEAT
                                                   : Pattern::REPEAT;
    const JSObjectRef pattern = JSPattern::JSClass()->makeObject(call.ctx, Pattern(frame, repetition));
    JSUtilities::setPropertyAsValue(call.ctx, pattern, "__img", call.args[0], false);
    return pattern;
}

JSValueRef createRadialGradient(const MakerCall& call) {
    if (call.count < 6) {
        return call.makeNull();
    }
    const Gradient gradient(Point2D(call.number(0), call.number(1)), call.number(2),
                            Point2D(call.number(3), call.number(4)), call.number(5));
    return JSGradient::JSClass()->makeObject(call.ctx, gradient);
}

JSValueRef createLinearGradient(const MakerCall& call) {
    if (call.count < 4) {
        return call.makeNull();
    }
    const Gradient gradient(Point2D(call.number(0), call.number(1)), Point2D(call.number(2), call.number(3)));
    return JSGradient::JSClass()->makeObject(call.ctx, gradient);
}

template <void (GraphicsContext::*apply)(const com::tessarine::core::path::SPPath&)>
JSValueRef pathMethod(const Call& call) {
    const com::tessarine::core::path::SPPath path =
        call.count == 1 ? JSPath::getPath(call.ctx, call.args[0]) : com::tessarine::core::path::SPPath();
    if (path) {
        (call.graphics.*apply)(path);
    }
    return call.undefined();
}

JSValueRef fillShape(const Call& call) {
    const com::tessarine::core::path::SPShape shape =
        call.count == 1 ? JSShape::getShape(call.ctx, call.args[0]) : com::tessarine::core::path::SPShape();
    if (shape) {
        call.graphics.fillShape(shape);
    }
    return call.undefined();
}

// clear and clearWithinScissor: with the fill colour, whatever the fill style.
template <void (GraphicsContext::*apply)(const Color4<float>&)> JSValueRef clearMethod(const Call& call) {
    const Color4<unsigned char> fill = call.graphics.getFillColor();
    (call.graphics.*apply)(Color4<float>(fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, fill.a / 255.0f));
    return call.undefined();
}

// The points of addLines (marked) and addLineStrip: pairs of numbers of an array; false after a script exception.
bool readPoints(const Call& call, bool marked, std::vector<Point3D>& points) {
    const JSObjectRef array = JSValueToObject(call.ctx, call.args[0], call.exception);
    if (array == nullptr) {
        return false;
    }
    const int32 length = JSUtilities::getPropertyAsInt32(call.ctx, array, "length", 0);
    const int32 bound = length % 2 == 0 ? length - 1 : length;
    for (int32 i = 0; i < bound; i += 2) {
        float32 xy[2];
        for (int32 k = 0; k < 2; ++k) {
            const JSValueRef element = JSObjectGetPropertyAtIndex(call.ctx, array, static_cast<unsigned>(i + k),
                                                                  call.exception);
            if (*call.exception != nullptr) {
                return false;
            }
            xy[k] = static_cast<float32>(JSUtilities::toNumberOrDefault(call.ctx, element, 0.0));
        }
        const float32 z = marked && points.size() % 2 == 0 ? LINE_START_MARKER : 0.0f;
        points.emplace_back(xy[0], xy[1], z);
    }
    return true;
}

template <void (GraphicsContext::*apply)(std::vector<Point3D>&), bool marked> JSValueRef linesMethod(const Call& call) {
    std::vector<Point3D> points;
    if (call.count >= 1 && readPoints(call, marked, points)) {
        (call.graphics.*apply)(points);
    }
    return call.undefined();
}

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;

const JSStaticFunction functions[] = {
    {"drawImage", method<drawImage>, readOnly},
    {"save", method<save>, readOnly},
    {"restore", method<restore>, readOnly},
    {"dispose", method<dispose>, readOnly},
    {"translate", method<translate>, readOnly},
    {"rotate", method<rotate>, readOnly},
    {"scale", method<scale>, readOnly},
    {"setTransform", method<matrixMethod<&GraphicsContext::setTransform>>, readOnly},
    {"transform", method<matrixMethod<&GraphicsContext::transform>>, readOnly},
    {"clearRect", method<rectangleMethod<&GraphicsContext::clearRect>>, readOnly},
    {"fillRect", method<rectangleMethod<&GraphicsContext::fillRect>>, readOnly},
    {"strokeRect", method<rectangleMethod<&GraphicsContext::strokeRect>>, readOnly},
    {"measureText", maker<measureText>, readOnly},
    {"beginPath", method<beginPath>, readOnly},
    {"endPath", method<endPath>, readOnly},
    {"stroke", method<pathOrCurrent<&GraphicsContext::strokePath, &GraphicsContext::stroke>>, readOnly},
    {"lineTo", method<pointMethod<&GraphicsContext::lineTo>>, readOnly},
    {"moveTo", method<pointMethod<&GraphicsContext::moveTo>>, readOnly},
    {"arc", method<arc>, readOnly},
    {"arcTo", method<arcTo>, readOnly},
    {"fill", method<pathOrCurrent<&GraphicsContext::fillPath, &GraphicsContext::fill>>, readOnly},
    {"bezierCurveTo", method<bezierCurveTo>, readOnly},
    {"quadraticCurveTo", method<quadraticCurveTo>, readOnly},
    {"closePath", method<closePath>, readOnly},
    {"fillText", method<textMethod<&GraphicsContext::fillText>>, readOnly},
    {"strokeText", method<textMethod<&GraphicsContext::strokeText>>, readOnly},
    {"getImageData", maker<getImageData>, readOnly},
    {"putImageData", method<putImageData>, readOnly},
    {"createImageData", maker<createImageData>, readOnly},
    {"clip", method<clip>, readOnly},
    {"rect", method<rectangleMethod<&GraphicsContext::rect>>, readOnly},
    {"createPattern", maker<createPattern>, readOnly},
    {"createRadialGradient", maker<createRadialGradient>, readOnly},
    {"createLinearGradient", maker<createLinearGradient>, readOnly},
    {"fillPath", method<pathMethod<&GraphicsContext::fillPath>>, readOnly},
    {"strokePath", method<pathMethod<&GraphicsContext::strokePath>>, readOnly},
    {"fillShape", method<fillShape>, readOnly},
    {"clear", method<clearMethod<&GraphicsContext::clear>>, readOnly},
    {"clearWithinScissor", method<clearMethod<&GraphicsContext::clearWithinScissor>>, readOnly},
    {"addLines", method<linesMethod<&GraphicsContext::addLines, true>>, readOnly},
    {"addLineStrip", method<linesMethod<&GraphicsContext::addLineStrip, false>>, readOnly},
    {nullptr, nullptr, 0},
};

} // namespace

const JSStaticFunction* CanvasDrawingFunctions::getFunctions() {
    return functions;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
