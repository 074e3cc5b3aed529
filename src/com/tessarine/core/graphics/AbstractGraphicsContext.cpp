/*
 * Keeps the state of a canvas-like drawing context and leaves putting pixels on the target to
 * derived classes. Setters write into currentState, which save and restore move along a pool of
 * states, while the shared path reads the matrix of whichever state is current.
 * prepareRenderTarget settles the sampling first, then the texture, the reported size and the base
 * transform, since each step reads the result of an earlier one. Text goes another way: it is
 * rendered into a texture, cached, placed by baseline and alignment, and handed to
 * drawTextTexture.
 */
#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/MathUtils.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/RenderTargetSampling.h"
#include "com/tessarine/core/util/FontManager.h"
#include "com/tessarine/core/util/TextFormat.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::graphics::AbstractGraphicsContext)

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// The smallest side of a render-target texture.
const uint32 MIN_TEXTURE_SIDE = 16;

// The fraction is dropped before nextPot sees the side, so 100.5 counts as 100. A result below 16
// is raised to 16, which gives even a side of 0 a usable texture.
uint32 textureSide(float32 contentSide) {
    return std::max(MIN_TEXTURE_SIDE, static_cast<uint32>(MathUtils::nextPot(static_cast<uint64>(contentSide))));
}

} // namespace

AbstractGraphicsContext::TextCache::TextCache(const SPTextureFrame& frame) : frame(frame) {
}

AbstractGraphicsContext::AbstractGraphicsContext()
    : currentState(nullptr), path(std::make_shared<path::Path>()), width(0), height(0), requestedWidth(0),
      requestedHeight(0), multiSampling(1), superSampling(0.0f),
      renderQuality(GraphicsContext::getDefaultRenderQuality()), autoClear(false),
      textCache(TEXT_CACHE_CAPACITY), matrixAnchor(std::make_shared<char>(0)) {
    // The pool's first entry is the bottom level, made here because the setters use currentState
    // without a null check. States are held through unique_ptr, so when the pool grows only the
    // pointers move, and currentState, savedStates and the path's matrix pointer stay valid.
    statePool.push_back(std::make_unique<GraphicsContextState>());
    currentState = statePool.front().get();
    updatePathSettings();
}

AbstractGraphicsContext::~AbstractGraphicsContext() {
    // The path must not keep pointing at a state that goes with this context.
    path->setMatrix(nullptr);
}

// prepareRenderTarget takes this from the texture's content size, so supersampling can make it
// differ from the width asked for, which getRequestedWidth keeps. It is 0 before that.
uint32 AbstractGraphicsContext::getWidth() const {
    return width;
}

uint32 AbstractGraphicsContext::getHeight() const {
    return height;
}

// Null until prepareRenderTarget has made the texture.
SPTexture2D AbstractGraphicsContext::getTexture() const {
    return renderTarget;
}

GraphicsContext::InitializationOptions AbstractGraphicsContext::getInitializationOptions() const {
    return options;
}

uint32 AbstractGraphicsContext::getRequestedWidth() const {
    return requestedWidth;
}

uint32 AbstractGraphicsContext::getRequestedHeight() const {
    return requestedHeight;
}

float32 AbstractGraphicsContext::getRenderQuality() const {
    return renderQuality;
}

// The quality is stored as well as passed on, because updatePathSettings gives the stored value to
// the path again at each save and restore. It is not part of the saved state, so restore does not
// bring back an earlier quality.
void AbstractGraphicsContext::setRenderQuality(float32 quality) {
    renderQuality = quality;
    path->setRenderQuality(quality);
}

void AbstractGraphicsContext::setAutoClear(bool autoClear) {
    this->autoClear = autoClear;
}

bool AbstractGraphicsContext::isAutoClear() const {
    return autoClear;
}

// Goes on in a copy of the current state, one level deeper. The first save finds depth 1 and a
// pool of 1, so it adds a state; after a restore, the next save finds depth 1 and a pool of 2, and
// overwrites the state already there. Repeated pairs of save and restore therefore allocate no
// further states.
void AbstractGraphicsContext::save() {
    // Pushed before the depth is read, so that depth is also the pool index of the new level;
    // index 0 stays with the bottom level.
    savedStates.push_back(currentState);
    const std::size_t depth = savedStates.size();
    if (depth < statePool.size()) {
        *statePool[depth] = *currentState;
    } else {
        statePool.push_back(std::make_unique<GraphicsContextState>(*currentState));
    }
    currentState = statePool[depth].get();
    // A clip belongs to the level where it was set.
    currentState->clipPath.reset();
    // The path still points at the matrix of the level below; without this call, transforms made
    // after the save would not reach it.
    updatePathSettings();
}

// A restore without a matching save does nothing, so the bottom level cannot be left. The
// abandoned state stays in the pool, where the next save to that depth overwrites it.
void AbstractGraphicsContext::restore() {
    if (savedStates.empty()) {
        return;
    }
    currentState = savedStates.back();
    savedStates.pop_back();
    updatePathSettings();
}

void AbstractGraphicsContext::setLineWidth(float32 width) {
    currentState->lineWidth = width;
}

void AbstractGraphicsContext::setLineCap(LineCap cap) {
    currentState->lineCap = cap;
}

void AbstractGraphicsContext::setLineJoin(LineJoin join) {
    currentState->lineJoin = join;
}

// A value outside 0 to 1, or a NaN, is ignored: after 0.5, a call with 1.5 leaves 0.5.
// premultiplied relies on this range to keep its result within an unsigned char.
void AbstractGraphicsContext::setGlobalAlpha(float32 alpha) {
    if (alpha >= 0.0f && alpha <= 1.0f) {
        currentState->globalAlpha = alpha;
    }
}

void AbstractGraphicsContext::setGlobalCompositeOperation(BlendMode mode) {
    currentState->globalCompositeOperation = mode;
}

void AbstractGraphicsContext::setStrokeColor(const Color4<unsigned char>& color) {
    currentState->strokeColor = color;
}

void AbstractGraphicsContext::setFillColor(const Color4<unsigned char>& color) {
    currentState->fillColor = color;
}

// Stores the gradient without switching to it: the fill style type is separate and is set by
// setFillStyleType. The stroke and pattern setters work the same way.
void AbstractGraphicsContext::setFillGradient(const Gradient& gradient) {
    currentState->fillGradient = gradient;
}

void AbstractGraphicsContext::setStrokeGradient(const Gradient& gradient) {
    currentState->strokeGradient = gradient;
}

void AbstractGraphicsContext::setFillPattern(const Pattern& pattern) {
    currentState->fillPattern = pattern;
}

void AbstractGraphicsContext::setStrokePattern(const Pattern& pattern) {
    currentState->strokePattern = pattern;
}

void AbstractGraphicsContext::setTextBaseline(TextBaseline baseline) {
    currentState->textBaseline = baseline;
}

void AbstractGraphicsContext::setTextAlign(TextAlign align) {
    currentState->textAlign = align;
}

void AbstractGraphicsContext::setFont(const SPFont& font) {
    if (!font) {
        QPLX_LOG_ERROR("A graphics context cannot draw text in no font: the font stays %s.",
                       currentState->font->toString());
        return;
    }
    currentState->font = font;
}

float32 AbstractGraphicsContext::getLineWidth() const {
    return currentState->lineWidth;
}

GraphicsContext::LineCap AbstractGraphicsContext::getLineCap() const {
    return currentState->lineCap;
}

GraphicsContext::LineJoin AbstractGraphicsContext::getLineJoin() const {
    return currentState->lineJoin;
}

float32 AbstractGraphicsContext::getGlobalAlpha() const {
    return currentState->globalAlpha;
}

GraphicsContext::BlendMode AbstractGraphicsContext::getGlobalCompositeOperation() const {
    return currentState->globalCompositeOperation;
}

Color4<unsigned char> AbstractGraphicsContext::getStrokeColor() const {
    return currentState->strokeColor;
}

Color4<unsigned char> AbstractGraphicsContext::getFillColor() const {
    return currentState->fillColor;
}

Gradient AbstractGraphicsContext::getFillGradient() const {
    return currentState->fillGradient;
}

Gradient AbstractGraphicsContext::getStrokeGradient() const {
    return currentState->strokeGradient;
}

Pattern AbstractGraphicsContext::getFillPattern() const {
    return currentState->fillPattern;
}

Pattern AbstractGraphicsContext::getStrokePattern() const {
    return currentState->strokePattern;
}

GraphicsContext::TextBaseline AbstractGraphicsContext::getTextBaseline() const {
    return currentState->textBaseline;
}

GraphicsContext::TextAlign AbstractGraphicsContext::getTextAlign() const {
    return currentState->textAlign;
}

SPFont AbstractGraphicsContext::getFont() const {
    return currentState->font;
}

// The line width of 0 marks filled text. drawText turns it into the false it passes to
// drawTextTexture, and also puts it in the cache key, apart from the widths used for strokes.
void AbstractGraphicsContext::fillText(const std::string& text, float32 x, float32 y) {
    drawText(text, currentState->font, currentState->textBaseline, currentState->textAlign, x, y, 0.0f);
}

void AbstractGraphicsContext::strokeText(const std::string& text, float32 x, float32 y) {
    drawText(text, currentState->font, currentState->textBaseline, currentState->textAlign, x, y,
             currentState->lineWidth);
}

// Measures in the current state's font. Without an application or its font manager the answer is a
// size of 0 by 0 and a logged error, not an exception.
Dimension2D AbstractGraphicsContext::measureText(const std::string& text) {
    const framework::SPApplication application = framework::Application::getInstance();
    const std::shared_ptr<util::FontManager> fontManager = application ? application->getFontManager() : nullptr;
    if (!fontManager) {
        QPLX_LOG_ERROR("Text cannot be measured without the application's font manager.");
        return Dimension2D(0.0f, 0.0f);
    }
    return fontManager->measureText(currentState->font, text);
}

void AbstractGraphicsContext::beginPath() {
    path->beginPath();
}

// The new path is begun first, so that the starting point belongs to it and not to the path
// before.
void AbstractGraphicsContext::beginPath(float32 x, float32 y) {
    path->beginPath();
    path->moveTo(x, y);
}

void AbstractGraphicsContext::closePath() {
    path->closePath();
}

void AbstractGraphicsContext::bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x,
                                            float32 y) {
    path->bezierCurveTo(cp1x, cp1y, cp2x, cp2y, x, y);
}

void AbstractGraphicsContext::quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y) {
    path->quadraticCurveTo(cpx, cpy, x, y);
}

void AbstractGraphicsContext::lineTo(float32 x, float32 y) {
    path->lineTo(x, y);
}

void AbstractGraphicsContext::moveTo(float32 x, float32 y) {
    path->moveTo(x, y);
}

void AbstractGraphicsContext::rect(float32 x, float32 y, float32 width, float32 height) {
    path->rect(x, y, width, height);
}

// Any non-zero clockwise, a negative one included, counts as true.
void AbstractGraphicsContext::arc(float32 x, float32 y, float32 radius, float32 startAngle, float32 endAngle,
                                  int32 clockwise) {
    path->arc(x, y, radius, startAngle, endAngle, clockwise != 0);
}

void AbstractGraphicsContext::arcTo(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius) {
    path->arcTo(x1, y1, x2, y2, radius);
}

void AbstractGraphicsContext::addLines(std::vector<Point3D>& points) {
    path->addLines(points);
}

void AbstractGraphicsContext::addLineStrip(std::vector<Point3D>& points) {
    path->addLineStrip(points);
}

void AbstractGraphicsContext::setFillStyleType(StyleType type) {
    currentState->fillStyleType = type;
}

void AbstractGraphicsContext::setStrokeStyleType(StyleType type) {
    currentState->strokeStyleType = type;
}

GraphicsContext::StyleType AbstractGraphicsContext::getFillStyleType() const {
    return currentState->fillStyleType;
}

GraphicsContext::StyleType AbstractGraphicsContext::getStrokeStyleType() const {
    return currentState->strokeStyleType;
}

// Replaces what transform, translate, rotate and scale have built up on this level, but keeps the
// base transform in the result: with a base that scales by 2, an identity matrix gives a scale of
// 2, not 1. The matrix is written in place, so the path's pointer to it stays good.
void AbstractGraphicsContext::setTransform(const TransformationMatrix& matrix) {
    if (baseTransform) {
        currentState->matrix.setProduct(baseTransform.get(), matrix);
    } else {
        currentState->matrix = matrix;
    }
}

// Builds on the current matrix, which already holds the base transform if there is one, so the
// base must not be multiplied in again here.
void AbstractGraphicsContext::transform(const TransformationMatrix& matrix) {
    currentState->matrix.multiply(matrix);
}

void AbstractGraphicsContext::translate(float32 x, float32 y) {
    currentState->matrix.translate(x, y);
}

// The axis is z, which keeps the rotation within the plane of the canvas.
void AbstractGraphicsContext::rotate(float32 angle) {
    currentState->matrix.rotate(0.0f, 0.0f, 1.0f, angle);
}

void AbstractGraphicsContext::scale(float32 x, float32 y) {
    currentState->matrix.scale(x, y);
}

TransformationMatrix AbstractGraphicsContext::getTransform() const {
    return currentState->matrix;
}

// Also overwrites the current level's matrix, so transforms made on this level are lost. Saved
// levels keep their matrices, built on the earlier base, and bring them back on restore.
void AbstractGraphicsContext::setBaseTransform(const TransformationMatrix& matrix) {
    // Set every frame by a screen canvas's drawing: the matrix is overwritten where nobody else holds it.
    if (baseTransform && baseTransform.use_count() == 1) {
        *baseTransform = matrix;
    } else {
        // Either there is no base yet or somebody holds the old matrix; a new object leaves the
        // one they hold unchanged.
        baseTransform = std::make_shared<TransformationMatrix>(matrix);
    }
    currentState->matrix = matrix;
}

void AbstractGraphicsContext::setProjectionRect(const Rectangle& rectangle) {
    projectionRect = rectangle;
}

// Null until a base has been set. Holding the reference does not raise the use count, so a caller
// that needs the matrix to stay as it is must copy the pointer; otherwise the next
// setBaseTransform can overwrite it in place.
const SPTransformationMatrix& AbstractGraphicsContext::getBaseTransform() const {
    return baseTransform;
}

Rectangle AbstractGraphicsContext::getProjectionRect() const {
    return projectionRect;
}

bool AbstractGraphicsContext::isClipping() const {
    if (currentState->clipPath) {
        return true;
    }
    // save clears the clip of the new level, but a clip set further down still applies. With a
    // clip on the bottom level and two saves after it, the current state has none and the answer
    // is found here.
    return std::any_of(savedStates.begin(), savedStates.end(),
                       [](const GraphicsContextState* state) { return state->clipPath != nullptr; });
}

void AbstractGraphicsContext::setScissorRect(const Rectangle& rectangle) {
    scissorRect = rectangle;
}

Rectangle AbstractGraphicsContext::getScissorRect() const {
    return scissorRect;
}

// Draws through a texture per text, font key and line width, made on first use. Colour is not in
// the key: the text is rendered in opaque white, so a change of colour needs no new texture.
void AbstractGraphicsContext::drawText(const std::string& text, const SPFont& font, TextBaseline baseline,
                                       TextAlign align, float32 x, float32 y, float32 lineWidth) {
    if (!font) {
        QPLX_LOG_ERROR("Text cannot be drawn in no font.");
        return;
    }
    // The width is rounded to two decimals, so 1.001 and 1.004 both give 1.00 and share a texture.
    const std::string key = util::formatText("%.2f%s%s", static_cast<float64>(lineWidth), text.c_str(),
                                             font->getKey().c_str());
    // This pointer shares ownership of the entry, so the frame stays alive for the drawing below
    // whatever the cache does with its own.
    SPTextCache cached;
    if (!textCache.find(key, cached)) {
        const SPTexture2D texture = std::make_shared<Texture2D>();
        // A text the platform cannot render stays an empty texture: cached all the same, it draws nothing.
        texture->initWithString(text, font, lineWidth, Color4<float>(1.0f, 1.0f, 1.0f, 1.0f));
        cached = std::make_shared<TextCache>(std::make_shared<TextureFrame>(texture));
        textCache.add(key, cached);
    }
    const Dimension2D size = cached->frame->getTexture()->getContentSizeInPixels();
    if (size.isEmpty()) {
        return;
    }
    const Point2D topLeft = placeText(size, font->getSize(), font->getMetrics(), baseline, align, x, y);
    drawTextTexture(cached->frame, topLeft, lineWidth > 0.0f);
}

// Gives the top left corner of the text's texture, with y growing downwards. The texture is first
// centred on y and then shifted by the baseline, taking the font's box to lie in the vertical
// middle of the texture. For a height of 40, a font size of 20 and y 100, the middle baseline
// gives 80, top gives 90 and bottom gives 70.
Point2D AbstractGraphicsContext::placeText(const Dimension2D& size, float32 fontSize, const util::FontMetrics& metrics,
                                           TextBaseline baseline, TextAlign align, float32 x, float32 y) {
    const float64 halfHeight = static_cast<float64>(size.height) / 2.0;
    const float64 halfFontSize = static_cast<float64>(fontSize) / 2.0;
    float64 top = static_cast<float64>(y) - halfHeight;
    switch (baseline) {
    case TEXT_BASELINE_TOP:
        top += halfFontSize;
        break;
    case TEXT_BASELINE_HANGING:
        // Half the x-height moves the texture down less than the top baseline does: an x-height of
        // 10 gives 85 in the example above.
        top += static_cast<float64>(metrics.xHeight) / 2.0;
        break;
    case TEXT_BASELINE_MIDDLE:
        break;
    case TEXT_BASELINE_BOTTOM:
        top -= halfFontSize;
        break;
    case TEXT_BASELINE_ALPHABETIC:
    case TEXT_BASELINE_IDEOGRAPHIC:
    default:
        // The descender is expected to be negative. With -4 the shift is 10 - 4 = 6, so the top is
        // 74 and the baseline, 26 below it, falls on y 100. Ideographic and unknown baselines are
        // treated as alphabetic.
        top -= halfFontSize + static_cast<float64>(metrics.descender);
        break;
    }
    // For x 50 and a width of 100, end and right give -50, center gives 0, and start and left give
    // 50. Text direction plays no part: start is the left side and end the right.
    float64 left = static_cast<float64>(x);
    switch (align) {
    case TEXT_ALIGN_END:
    case TEXT_ALIGN_RIGHT:
        left -= static_cast<float64>(size.width);
        break;
    case TEXT_ALIGN_CENTER:
        left -= static_cast<float64>(size.width) / 2.0;
        break;
    case TEXT_ALIGN_START:
    case TEXT_ALIGN_LEFT:
    default:
        break;
    }
    return Point2D(static_cast<float32>(left), static_cast<float32>(top));
}

// A context that has no render target counts as antialiased.
bool AbstractGraphicsContext::isAntialiased() const {
    return renderTarget ? renderTarget->isAntialiased() : true;
}

int32 AbstractGraphicsContext::getMultiSampling() const {
    return multiSampling;
}

// The factor in use, after any reduction made to fit the texture limit; 0 until
// prepareRenderTarget has run.
float32 AbstractGraphicsContext::getSuperSampling() const {
    return superSampling;
}

// Must follow each change of currentState. Changes made inside the current matrix need no call, as
// the path sees them through the pointer. That pointer does not keep the state alive, which is why
// the destructor takes it away.
void AbstractGraphicsContext::updatePathSettings() {
    // A pointer that owns nothing, sharing the anchor's count: no control block is allocated on each save and
    // restore.
    path->setMatrix(SPTransformationMatrix(matrixAnchor, &currentState->matrix));
    path->setRenderQuality(renderQuality);
}

// Expects a globalAlpha from 0 to 1. The channels are scaled by the alpha already cut to a whole
// number, so that they match the alpha returned with them. Colour (200, 100, 0, 255) at 0.5 gives
// alpha 127, a share of about 0.498, and so (99, 49, 0, 127).
Color4<unsigned char> AbstractGraphicsContext::premultiplied(const Color4<unsigned char>& color, float32 globalAlpha) {
    const unsigned char alpha = static_cast<unsigned char>(globalAlpha * static_cast<float32>(color.a));
    const float32 share = static_cast<float32>(alpha) / 255.0f;
    const auto scaled = [share](unsigned char channel) {
        return static_cast<unsigned char>(static_cast<float32>(channel) * share);
    };
    return Color4<unsigned char>(scaled(color.r), scaled(color.g), scaled(color.b), alpha);
}

Color4<unsigned char> AbstractGraphicsContext::getPremultipliedFillColor() const {
    return premultiplied(currentState->fillColor, currentState->globalAlpha);
}

Color4<unsigned char> AbstractGraphicsContext::getPremultipliedStrokeColor() const {
    return premultiplied(currentState->strokeColor, currentState->globalAlpha);
}

// Tells whether the next restore would change the blend mode or the global alpha, or end a clip.
// It has to be asked before restore, which takes the compared state off the stack. Differences in
// matrix, colours, fonts or line settings do not count.
bool AbstractGraphicsContext::restoreChangesDrawing() const {
    if (savedStates.empty()) {
        return false;
    }
    const GraphicsContextState& saved = *savedStates.back();
    // save starts a level without a clip, so a clip found here was set on this level and ends with
    // it.
    return currentState->globalCompositeOperation != saved.globalCompositeOperation ||
           currentState->globalAlpha != saved.globalAlpha || currentState->clipPath != nullptr;
}

void AbstractGraphicsContext::prepareRenderTarget(uint32 width, uint32 height, const InitializationOptions& options,
                                                  const ExtensionLimits& limits) {
    this->width = width;
    this->height = height;
    requestedWidth = width;
    requestedHeight = height;
    this->options = options;
    updatePathSettings();
    // Both sampling values must be settled before the texture is made, because the texture's size
    // is computed from superSampling.
    multiSampling = RenderTargetSampling::samples(options.multisampling, GraphicsContext::getDefaultMultiSampling(),
                                                  limits.getMaxSamples());
    superSampling = RenderTargetSampling::superSampling(
        options.supersampling, GraphicsContext::getDefaultSuperSampling(), limits.getMaxSuperSampling());
    renderTarget = createTextureCheckingMaxTextureSizeAndSuperSamplingLevel(
        width, height, static_cast<uint32>(limits.getMaxTextureSize()));
    const Dimension2D content = renderTarget->getContentSize();
    // The size is read back from the texture, since the factor may have been lowered while it was
    // made. The requested size keeps the caller's numbers.
    this->width = static_cast<uint32>(content.width);
    this->height = static_cast<uint32>(content.height);
    // 0 turns antialiasing off, a negative value leaves the choice to the default, and a positive
    // one keeps it on.
    if (options.antialias == 0 || (options.antialias < 0 && !GraphicsContext::getDefaultAntialias())) {
        renderTarget->setAliasTexParameters();
    }
    // Compared after the texture is made, so a reduced factor is the one used. The scale lets
    // callers go on drawing in requested units: at a factor of 2, a point at x 50 lands at 100 in
    // the target.
    if (superSampling != 1.0f) {
        TransformationMatrix scaling;
        scaling.scale(superSampling, superSampling);
        setBaseTransform(scaling);
    }
}

// Works out the memory a render target would take, without making one. With texture sides of 128
// and 64, 4 samples and a stencil, there are 8192 pixels and 1 + 4 + 4 = 9 buffers, so 8192 * 4 *
// 9 = 294912 bytes. One sample and neither stencil nor depth gives 32768.
uint64 AbstractGraphicsContext::renderTargetBytes(uint32 width, uint32 height, const InitializationOptions& options,
                                                  uint32 maxTextureSize, int32 maxSamples) {
    // No device limit for supersampling is passed in, so the factor is left practically unbounded
    // here and the sides are capped below instead.
    const float32 factor = RenderTargetSampling::superSampling(
        options.supersampling, GraphicsContext::getDefaultSuperSampling(), std::numeric_limits<float32>::max());
    // No GL makes textures of more than 65536 a side: the largest side counted keeps every product below the limit.
    const float32 largestSide = 65536.0f;
    uint64 textureWidth = textureSide(std::min(static_cast<float32>(width) * factor, largestSide));
    uint64 textureHeight = textureSide(std::min(static_cast<float32>(height) * factor, largestSide));
    // A maximum of 0 means that no device limit is applied.
    if (maxTextureSize != 0) {
        textureWidth = std::min<uint64>(textureWidth, maxTextureSize);
        textureHeight = std::min<uint64>(textureHeight, maxTextureSize);
    }
    const uint64 pixels = textureWidth * textureHeight;
    const int32 samples =
        RenderTargetSampling::samples(options.multisampling, GraphicsContext::getDefaultMultiSampling(), maxSamples);
    const uint64 perPixel = samples >= 2 ? static_cast<uint64>(samples) : 1;
    // The texture itself counts as one buffer; multisampling adds a colour buffer that holds each
    // pixel once per sample.
    uint64 buffers = 1 + (samples >= 2 ? perPixel : 0);
    // Stencil and depth share one count of 4 bytes per sample, so asking for both costs the same
    // as asking for one.
    if (options.stencil || options.depth) {
        buffers += perPixel;
    }
    return pixels * 4 * buffers;
}

// Reads superSampling and may lower it, so the caller has to use the member's value from after
// this call.
SPTexture2D AbstractGraphicsContext::createTextureCheckingMaxTextureSizeAndSuperSamplingLevel(uint32 width,
                                                                                            uint32 height,
                                                                                            uint32 maxTextureSize) {
    float32 contentWidth = static_cast<float32>(width) * superSampling;
    float32 contentHeight = static_cast<float32>(height) * superSampling;
    uint32 textureWidth = textureSide(contentWidth);
    uint32 textureHeight = textureSide(contentHeight);
    if (textureWidth > maxTextureSize || textureHeight > maxTextureSize) {
        // The factor of the side that overshoots more, so that both sides fit.
        const float32 maximum = static_cast<float32>(maxTextureSize);
        // With a limit of 4096, a 3000 by 1000 canvas at a factor of 2 has a content of 6000 by
        // 2000 and a texture of 8192 by 2048. The ratios are 0.5 and 2; the smaller brings the
        // factor to 1 and the content to 3000 by 1000.
        superSampling *= std::min(maximum / static_cast<float32>(textureWidth),
                                  maximum / static_cast<float32>(textureHeight));
        QPLX_LOG_WARNING("Created canvas with content size (%d,%d) and resulting texture size (%d,%d) is bigger than "
                         "device max texture size (%d,%d)). Applied a supersampling factor of %.2f",
                         static_cast<int32>(contentWidth), static_cast<int32>(contentHeight),
                         static_cast<int32>(textureWidth), static_cast<int32>(textureHeight),
                         static_cast<int32>(maxTextureSize), static_cast<int32>(maxTextureSize),
                         static_cast<float64>(superSampling));
        contentWidth = static_cast<float32>(width) * superSampling;
        contentHeight = static_cast<float32>(height) * superSampling;
        // The sides are cut to the limit, not computed again from the smaller content: the example
        // ends with a texture of 4096 by 2048.
        textureWidth = std::min(textureWidth, maxTextureSize);
        textureHeight = std::min(textureHeight, maxTextureSize);
    }
    // Made holding zeros, the target needs no clear: a clear of a new target is work the GL does later, when the next
    // target is bound, and costs a software GL several times what a context's other making does. calloc's large
    // blocks are fresh pages that read as zeros without being written.
    const std::unique_ptr<void, void (*)(void*)> zeros(
        std::calloc(static_cast<std::size_t>(textureWidth) * textureHeight, 4), std::free);
    // calloc may return null for a large target. The texture is then initialised from null, and
    // the flag stays false because its contents are not known to be zeros.
    renderTargetZeroed = zeros != nullptr;
    const SPTexture2D texture = std::make_shared<Texture2D>();
    // The zeros are released when this method returns, so they outlast this call. The content size
    // is passed beside the texture's sides because the content usually fills just a part of them.
    texture->initWithData(zeros.get(), Texture2D::PIXEL_FORMAT_RGBA8888, textureWidth, textureHeight,
                          Dimension2D(contentWidth, contentHeight));
    return texture;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
