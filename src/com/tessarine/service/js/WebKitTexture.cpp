#include "com/tessarine/service/js/WebKitTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <list>
#include <utility>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/MathUtils.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"
#include "com/tessarine/core/graphics/DrawingGeometry.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/ImageSource.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::WebKitTexture)

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Image;
using com::tessarine::core::Point2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPImage;
using com::tessarine::core::SPTexture2D;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::DrawingGeometry;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;

namespace {

const char* const DATA_URI_MARK = "data:image/";
const char* const DATA_URI_DISPLAY = "data:image";
const char* const LOAD_EVENT = "load";
const char* const ERROR_EVENT = "error";
const char* const DASHES = "-----------------------";
const double BYTES_PER_MB = 1048576.0;
// The most samples a reduced picture's target is counted with: GL's own maximum is not known here, and few allow more.
const int32 REDUCED_TARGET_MAX_SAMPLES = 8;

int32 defaultScaleMode = WebKitTexture::INITIAL_DEFAULT_SCALE_MODE;
std::shared_ptr<TextureReducerRules> reducerRules;

std::unordered_set<WebKitTexture*>& liveNodes() {
    static std::unordered_set<WebKitTexture*> nodes = [] {
        std::unordered_set<WebKitTexture*> made;
        made.max_load_factor(1.0f);
        return made;
    }();
    return nodes;
}

float32 viewportScale() {
    return WebKitContext::getInstance()->getViewportScale();
}

bool hasGLName(const SPTextureFrame& frame) {
    return frame && frame->getTexture() && frame->getTexture()->getName() != 0;
}

// Whether the whole frame drawn at (x, y, w, h) on graphics lands texel for pixel: no base transform or projection
// stands between the context's matrix and the target's pixels.
bool landsTexelForPixel(const GraphicsContext& graphics, const TextureFrame& frame, float32 x, float32 y, float32 w,
                        float32 h) {
    if (graphics.getBaseTransform() || graphics.getProjectionRect().size.width > 0.0f) {
        return false;
    }
    const Rectangle& texels = frame.getRect();
    return DrawingGeometry::mapsTexelForPixel(graphics.getTransform(), x, y, w, h, texels.size.width,
                                              texels.size.height);
}

} // namespace

WebKitTexture::WebKitTexture(const SPTextureFrame& frame)
    : WebKitNode("img"), textureFrame(frame), width(frame ? frame->getRect().size.width : 0.0f),
      height(frame ? frame->getRect().size.height : 0.0f), screenCanvas(false), webGL(false), textureDeferred(false),
      framebufferName(0), loadNumber(0), answeredLoad(0), loadQueued(false), heardOfByImageCache(false),
      unbuiltOnPage(std::numeric_limits<uint64>::max()) {
    layoutMode = defaultScaleMode;
    layoutEnabled = true;
    visible = true;
}

SPWebKitTexture WebKitTexture::New(const SPTextureFrame& frame) {
    const SPWebKitTexture node(new WebKitTexture(frame));
    liveNodes().insert(node.get());
    return node;
}

WebKitTexture::~WebKitTexture() {
    liveNodes().erase(this);
}

bool WebKitTexture::isAttributeMappedToProperty(const std::string& name, std::string& property) const {
    if (name == "src" || name == "width" || name == "height") {
        property = name;
        return true;
    }
    return WebKitNode::isAttributeMappedToProperty(name, property);
}

bool WebKitTexture::isEventSupported(const std::string& type) {
    return type == LOAD_EVENT || type == ERROR_EVENT || WebKitNode::isEventSupported(type);
}

void WebKitTexture::updateLayout() {
    WebKitNode::updateLayout();
    if (screenCanvas && !webGL) {
        applyScreenCanvasTransform();
    }
}

void WebKitTexture::applyScreenCanvasTransform() {
    const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
    const SPGraphicsContext screen = renderer ? renderer->getGraphicsContext() : SPGraphicsContext();
    if (!screen || width <= 0.0f || height <= 0.0f) {
        return;
    }
    const float32 W = static_cast<float32>(screen->getWidth());
    const float32 H = static_cast<float32>(screen->getHeight());
    const float32 s = viewportScale();
    const Rectangle r(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    if (r.size.width <= 0.0f || r.size.height <= 0.0f) {
        return;
    }
    const float32 fx = r.size.width / width;
    const float32 fy = r.size.height / height;
    const float32 m = std::max(fx, fy);
    const float32 kx = fx < fy ? fy / fx : 1.0f;
    const float32 ky = fy < fx ? fx / fy : 1.0f;

    TransformationMatrix matrix;
    matrix.translate(kx * r.origin.x, -(ky * r.origin.y));
    matrix.translate(0.0f, ky * H);
    matrix.scale(m, -m);
    screen->setBaseTransform(matrix);
    screen->setProjectionRect(Rectangle(0.0f, 0.0f, kx * W, ky * H));
    const bool wholeScreen = r.origin.x <= 0.0f && r.origin.y <= 0.0f && r.origin.x + r.size.width >= W &&
                             r.origin.y + r.size.height >= H;
    screen->setScissorRect(wholeScreen ? Rectangle()
                                       : Rectangle(r.origin.x, H - r.origin.y - r.size.height, r.size.width,
                                                   r.size.height));
}

void WebKitTexture::render(const std::shared_ptr<GraphicsContext>& graphics) {
    WebKitNode::render(graphics);
    if (graphics && hasGLName(textureFrame)) {
        drawFrame(*graphics);
    }
    if (screenCanvas) {
        const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
        if (renderer) {
            renderer->flushTimeline();
        }
    }
}

void WebKitTexture::drawFrame(GraphicsContext& graphics) {
    const float32 s = viewportScale();
    const float32 x = rect.origin.x * s, y = rect.origin.y * s, w = rect.size.width * s, h = rect.size.height * s;
    Texture2D& texture = *textureFrame->getTexture();
    if (!texture.isAntialiased() || !landsTexelForPixel(graphics, *textureFrame, x, y, w, h)) {
        graphics.drawImage(textureFrame, x, y, w, h, true);
        return;
    }
    // Same pixels as linear filtering, for a fraction of the cost on a software rasteriser: a canvas that fills
    // the page pays this every frame. The texture is linear again for any other drawing of it.
    graphics.flush();
    texture.setAliasTexParameters();
    graphics.drawImage(textureFrame, x, y, w, h, true);
    graphics.flush();
    texture.setAntiAliasTexParameters();
}

bool WebKitTexture::renderFlippedHere(const std::shared_ptr<GraphicsContext>& graphics) {
    if (!visible || !graphics) {
        return false;
    }
    // A page with WebGL keeps a picture's pixels until it is first drawn, and a picture that went to WebGL is read
    // again from its src: being shown on the page draws it too. One that cannot be built (its src unreadable, no room
    // in the budget) is tried once, not read and refused again in every frame, until the element loads anew.
    if (unbuiltOnPage != loadNumber) {
        buildDeferredTexture();
    }
    if (!hasGLName(textureFrame)) {
        if (textureDeferred) {
            unbuiltOnPage = loadNumber;
        }
        return false;
    }
    // The page is drawn top down, as everywhere else: a WebGL canvas's frame, which holds its bottom row first,
    // turns itself upright. Each frame keeps its own opacity, so what is translucent shows what the page drew under it;
    // over nothing but black that is its own colour, drawn without blending (a WebGL canvas filling the page reads
    // nothing under it, and needs no clear).
    const float32 s = viewportScale();
    const Rectangle pixels(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
    const SPTextureFrame frame = textureFrame;
    const bool opaque = frame->isOpaque();
    if (renderer && renderer->readyPageUnder(pixels)) {
        frame->setOpaque(true);
    }
    const TransformationMatrix kept = graphics->getTransform();
    graphics->setTransform(WebKitSceneRenderer::topLeftTransform(static_cast<float32>(graphics->getHeight())));
    graphics->drawImage(frame, pixels.origin.x, pixels.origin.y, pixels.size.width, pixels.size.height, true);
    graphics->setTransform(kept);
    frame->setOpaque(opaque);
    return false;
}

void WebKitTexture::end() {
    liveNodes().erase(this);
    textureFrame.reset();
    keptImage.reset();
    WebKitNode::end();
}

Point2D WebKitTexture::toLocalCoordinates(const Point2D& point) const {
    if (layoutMode > LAYOUT_ASPECT_FILL) {
        return WebKitNode::toLocalCoordinates(point);
    }
    const bool scaled = style.count("qplxscale") != 0 || defaultScaleMode < INITIAL_DEFAULT_SCALE_MODE ||
                        style.count("pevrixjs-scale") != 0;
    if (!scaled || rect.size.width == 0.0f || rect.size.height == 0.0f) {
        return WebKitNode::toLocalCoordinates(point);
    }
    return Point2D(width * (point.x - rect.origin.x) / rect.size.width,
                   height * (point.y - rect.origin.y) / rect.size.height);
}

bool WebKitTexture::laysOutAtOnce() const {
    return screenCanvas && !webGL;
}

bool WebKitTexture::isVisible() const {
    const bool hasContent = textureFrame && textureFrame->getTexture() &&
                            textureFrame->getTexture()->getContentSizeInPixels().width > 0.0f;
    return WebKitNode::isVisible() && (hasContent || screenCanvas);
}

Dimension2D WebKitTexture::getIntrinsicSize() const {
    const float32 s = viewportScale();
    if (screenCanvas) {
        return Dimension2D(width / s, height / s);
    }
    if (!textureFrame || !textureFrame->getTexture()) {
        return Dimension2D(0.0f, 0.0f);
    }
    // A reduced picture keeps the place of the full-size one on the page.
    const Dimension2D picture = pictureSize(*textureFrame);
    return Dimension2D(picture.width / s, picture.height / s);
}

Dimension2D WebKitTexture::pictureSize(const TextureFrame& frame) {
    if (!frame.getTexture()) {
        return Dimension2D(0.0f, 0.0f);
    }
    const Dimension2D content = frame.getTexture()->getContentSizeInPixels();
    const Dimension2D& shown = frame.getRect().size;
    const float32 scale = frame.getScale() > 0.0f ? frame.getScale() : 1.0f;
    return Dimension2D(std::min(shown.width, content.width) / scale, std::min(shown.height, content.height) / scale);
}

void WebKitTexture::setTextureFrame(const SPTextureFrame& frame) {
    textureFrame = frame;
    setNeedsLayout();
}

const SPTextureFrame& WebKitTexture::getTextureFrame() const {
    return textureFrame;
}

uint64 WebKitTexture::textureBytes(uint32 width, uint32 height) {
    return static_cast<uint64>(com::tessarine::core::MathUtils::nextPot(width)) *
           com::tessarine::core::MathUtils::nextPot(height) * 4;
}

bool WebKitTexture::chargePicture(uint32 width, uint32 height, uint64 bytes,
                                  com::tessarine::core::util::MemoryBudget::Charge& charge, std::string& refusal) {
    WebKitContext* const context = WebKitContext::getInstance();
    if (context->takeMemory(bytes, charge)) {
        return true;
    }
    refusal = ImageSource::budgetRefusal(context->getMemoryBudget(), width, height, bytes);
    return false;
}

bool WebKitTexture::createTextureFromImage(SPImage& image, bool releaseImage,
                                           com::tessarine::core::util::MemoryBudget::Charge&& charge) {
    com::tessarine::core::util::MemoryBudget::Charge held(std::move(charge));
    if (!textureFrame) {
        if (releaseImage) {
            image.reset();
        }
        return false;
    }
    const SPTexture2D texture = textureFrame->getTexture() ? textureFrame->getTexture() : std::make_shared<Texture2D>();
    textureFrame->setTexture(texture);
    const bool built = texture->initWithImage(image);
    textureFrame->setOpaque(image && image->getFormat() == Image::FORMAT_JPEG);
    if (releaseImage) {
        image.reset();
    }
    if (!built) {
        return false;
    }
    // The new picture replaced the texture's storage: its charge replaces the old one.
    texture->holdCharge(std::move(held));
    textureFrame->setRect(Rectangle(0.0f, 0.0f, texture->getContentSizeInPixels().width,
                                    texture->getContentSizeInPixels().height));

    const int32 threshold = GraphicsContext::getDefaultTextureReducerThreshold();
    const bool beyond = threshold > 0 && (texture->getPixelsWide() > static_cast<uint32>(threshold) ||
                                          texture->getPixelsHigh() > static_cast<uint32>(threshold));
    if (beyond && (!reducerRules || reducerRules->allowsReduction(src))) {
        reduceTexture();
    }
    GraphicsContext::notifyTextureBindingChanged();
    setNeedsLayout();
    if (!GraphicsContext::getDefaultAntialias() && textureFrame->getTexture()) {
        textureFrame->getTexture()->setAliasTexParameters();
    }
    return true;
}

void WebKitTexture::reduceTexture() {
    const Dimension2D picture = pictureSize(*textureFrame);
    // A side of one pixel has no half: the picture stays whole rather than vanish.
    if (picture.width < 2.0f || picture.height < 2.0f) {
        return;
    }
    // Each texel of the halved picture takes two pixels of a side; an odd side's last pixel takes one of its own,
    // so that the halved picture ends where the picture ends, with its last column and row.
    const float32 pairsWide = std::floor(picture.width * 0.5f);
    const float32 pairsHigh = std::floor(picture.height * 0.5f);
    const bool oddWidth = pairsWide * 2.0f < picture.width;
    const bool oddHeight = pairsHigh * 2.0f < picture.height;
    const uint32 texelsWide = static_cast<uint32>(pairsWide) + (oddWidth ? 1 : 0);
    const uint32 texelsHigh = static_cast<uint32>(pairsHigh) + (oddHeight ? 1 : 0);
    const GraphicsContext::InitializationOptions options;
    // The halved picture is a target of its own, held beside the full one until that one's last holder lets go:
    // without room for it the picture stays whole.
    com::tessarine::core::util::MemoryBudget::Charge charge;
    const uint64 bytes = com::tessarine::core::graphics::AbstractGraphicsContext::renderTargetBytes(
        texelsWide, texelsHigh, options, 0, REDUCED_TARGET_MAX_SAMPLES);
    if (!WebKitContext::getInstance()->getMemoryBudget().take(bytes, charge)) {
        return;
    }
    const SPGraphicsContext target = GraphicsContext::createGraphicsContext();
    const SPTextureFrame targetFrame = target->initRenderToTexture(texelsWide, texelsHigh, options);
    const float32 lastColumn = picture.width - 1.0f;
    const float32 lastRow = picture.height - 1.0f;
    target->drawImage(textureFrame, 0.0f, 0.0f, 2.0f * pairsWide, 2.0f * pairsHigh, 0.0f, 0.0f, pairsWide, pairsHigh,
                      true);
    if (oddWidth) {
        target->drawImage(textureFrame, lastColumn, 0.0f, 1.0f, 2.0f * pairsHigh, pairsWide, 0.0f, 1.0f, pairsHigh,
                          true);
    }
    if (oddHeight) {
        target->drawImage(textureFrame, 0.0f, lastRow, 2.0f * pairsWide, 1.0f, 0.0f, pairsHigh, pairsWide, 1.0f, true);
    }
    if (oddWidth && oddHeight) {
        target->drawImage(textureFrame, lastColumn, lastRow, 1.0f, 1.0f, pairsWide, pairsHigh, 1.0f, 1.0f, true);
    }
    target->flush();
    target->getTexture()->holdCharge(std::move(charge));
    // The old frame stays with any node that shares it; this node alone takes the halved one. Its texels per
    // picture pixel are half the target's own (a target made with the default supersampling holds more texels), and
    // its rect, in texels, spans the picture's own size: half a texel short of the target's on an odd side.
    const float32 targetScale = targetFrame && targetFrame->getScale() > 0.0f ? targetFrame->getScale() : 1.0f;
    const float32 scale = 0.5f * targetScale;
    const SPTextureFrame reduced = std::make_shared<TextureFrame>(
        target->getTexture(), Rectangle(0.0f, 0.0f, picture.width * scale, picture.height * scale));
    reduced->setScale(scale);
    setTextureFrame(reduced);
}

void WebKitTexture::buildDeferredTexture() {
    if (textureDeferred && textureFrame && textureFrame->getTexture() &&
        textureFrame->getTexture()->getPixelsWide() == 0) {
        reloadTextureFromSrc();
    }
}

void WebKitTexture::reloadTextureFromSrc() {
    const auto fail = [this](const std::string& reason) {
        QPLX_LOG_ERROR("Error reloading texture from src '%s': %s", src, reason);
    };
    try {
        com::tessarine::core::util::MemoryBudget::Charge charge;
        const auto charged = [&charge, &fail](uint32 width, uint32 height) {
            std::string refusal;
            if (chargePicture(width, height, textureBytes(width, height), charge, refusal)) {
                return true;
            }
            fail(refusal);
            return false;
        };
        if (keptImage) {
            if (!charged(static_cast<uint32>(keptImage->getWidth()), static_cast<uint32>(keptImage->getHeight()))) {
                return;
            }
            createTextureFromImage(keptImage, true, std::move(charge));
            return;
        }
        uint32 width = 0;
        uint32 height = 0;
        int32 format = Image::FORMAT_OTHER;
        const com::tessarine::core::SPData bytes = readSrc(format);
        // The picture's size is read from its header: what the budget has no room for is never decoded. One larger
        // than any picture may be is left to the decoder, which says so.
        if (Image::readSize(bytes, width, height) && static_cast<int64>(width) * height <= pictureLimit() &&
            !charged(width, height)) {
            return;
        }
        SPImage image = decode(bytes, format);
        if (!image) {
            fail("The image could not be decoded");
            return;
        }
        if (charge.getBytes() == 0 &&
            !charged(static_cast<uint32>(image->getWidth()), static_cast<uint32>(image->getHeight()))) {
            return;
        }
        createTextureFromImage(image, true, std::move(charge));
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

com::tessarine::core::SPData WebKitTexture::readSrc(int32& format) const {
    if (isDataURI()) {
        // A data URI is no file: its bytes are in it, and its format is the one it names, as at its first load.
        int32 fileType = 0;
        const com::tessarine::core::SPData bytes = ImageSource::decodeDataURI(src, fileType);
        format = ImageSource::imageFormatOf(fileType);
        return bytes;
    }
    const com::tessarine::core::SPData bytes = WebKitContext::getInstance()->loadResource(src);
    format = Image::getImageFormat(bytes);
    return bytes;
}

int64 WebKitTexture::pictureLimit() {
    return ImageSource::pixelLimit(WebKitContext::getInstance()->getMemoryBudget(), 0);
}

SPImage WebKitTexture::decode(const com::tessarine::core::SPData& bytes, int32 format) {
    const SPImage image = std::make_shared<Image>();
    if (!bytes || !image->initWithData(bytes, format, pictureLimit())) {
        return SPImage();
    }
    return image;
}

SPImage WebKitTexture::decodeSrc() const {
    int32 format = Image::FORMAT_OTHER;
    const com::tessarine::core::SPData bytes = readSrc(format);
    return decode(bytes, format);
}

void WebKitTexture::releaseOwnTexture() {
    if (textureFrame) {
        setTextureFrame(std::make_shared<TextureFrame>(std::make_shared<Texture2D>()));
    }
    keptImage.reset();
    // A picture with a src can be read again from it when the element is drawn, as a browser still shows it.
    textureDeferred = textureDeferred || !src.empty();
}

void WebKitTexture::takeOwnFrame() {
    if (!textureFrame) {
        return;
    }
    for (const WebKitTexture* node : liveNodes()) {
        if (node != this && node->textureFrame == textureFrame) {
            setTextureFrame(std::make_shared<TextureFrame>(std::make_shared<Texture2D>()));
            return;
        }
    }
}

void WebKitTexture::releaseTexture() {
    if (textureFrame) {
        textureFrame->setTexture(std::make_shared<Texture2D>());
    }
    keptImage.reset();
}

void WebKitTexture::setImage(const SPImage& image) {
    keptImage = image;
    textureDeferred = true;
}

const SPImage& WebKitTexture::getImage() const {
    return keptImage;
}

bool WebKitTexture::isTextureDeferred() const {
    return textureDeferred;
}

int32 WebKitTexture::getMemorySize() const {
    if (textureFrame) {
        const SPTexture2D& texture = textureFrame->getTexture();
        return texture ? static_cast<int32>(texture->getPixelsWide() * texture->getPixelsHigh() * 4) : 0;
    }
    return keptImage ? static_cast<int32>(keptImage->getWidth()) * keptImage->getHeight() * 4 : 0;
}

void WebKitTexture::setSrc(const std::string& text) {
    src = text;
    displaySrc = isDataURI() ? DATA_URI_DISPLAY : text;
    ++loadNumber;
}

const std::string& WebKitTexture::getSrc() const {
    return src;
}

const std::string& WebKitTexture::getDisplaySrc() const {
    return displaySrc;
}

bool WebKitTexture::isDataURI() const {
    return src.find(DATA_URI_MARK) != std::string::npos;
}

Dimension2D WebKitTexture::getSize() const {
    return Dimension2D(width, height);
}

void WebKitTexture::setSize(float32 newWidth, float32 newHeight) {
    width = newWidth;
    height = newHeight;
}

bool WebKitTexture::isScreenCanvas() const {
    return screenCanvas;
}

void WebKitTexture::setScreenCanvas(bool value) {
    screenCanvas = value;
}

bool WebKitTexture::isWebGL() const {
    return webGL;
}

void WebKitTexture::setWebGL(bool value) {
    webGL = value;
}

int32 WebKitTexture::getFramebufferName() const {
    return framebufferName;
}

void WebKitTexture::setFramebufferName(int32 name) {
    framebufferName = name;
}

void WebKitTexture::setDefaultScaleMode(int32 mode) {
    defaultScaleMode = mode;
}

int32 WebKitTexture::getDefaultScaleMode() {
    return defaultScaleMode;
}

void WebKitTexture::setTextureReducerRules(const TextureReducerRules& rules) {
    reducerRules = std::make_shared<TextureReducerRules>(rules);
}

void WebKitTexture::clearTextureReducerRules() {
    reducerRules.reset();
}

const TextureReducerRules* WebKitTexture::getTextureReducerRules() {
    return reducerRules.get();
}

const std::unordered_set<WebKitTexture*>& WebKitTexture::getLiveTextureNodes() {
    return liveNodes();
}

void WebKitTexture::logMemoryInfo() {
    typedef std::pair<double, std::string> Line;
    std::list<Line> lines; // ordered by memory; equal memory keeps the order found
    double totalMemory = 0.0;
    double totalWasted = 0.0;
    const std::vector<const Texture2D*>& textures = Texture2D::getLiveTextures();
    for (const Texture2D* texture : textures) {
        std::string source = texture->getDescription() + " - ";
        for (const WebKitTexture* node : liveNodes()) {
            if (node->textureFrame && node->textureFrame->getTexture().get() == texture) {
                source += node->src.empty() ? std::string("CANVAS") : node->src;
                break;
            }
        }
        const Dimension2D content = texture->getContentSizeInPixels();
        const int32 cw = static_cast<int32>(content.width);
        const int32 ch = static_cast<int32>(content.height);
        const uint32 pw = texture->getPixelsWide();
        const uint32 ph = texture->getPixelsHigh();
        const uint32 bpp = texture->bitsPerPixelForFormat() / 8;
        const double memory = static_cast<double>(pw) * ph * bpp;
        const double wasted = memory - static_cast<double>(cw) * ch * bpp;
        totalMemory += memory;
        totalWasted += wasted;

        std::vector<char> buffer(source.size() + 1023);
        std::snprintf(buffer.data(), buffer.size(), "Texture %u size %dx%d (%dx%d) Memory: %.2f MB (wasted %.2f MB) src: %s",
                      texture->getName(), cw, ch, static_cast<int32>(pw), static_cast<int32>(ph),
                      memory / BYTES_PER_MB, wasted / BYTES_PER_MB, source.c_str());
        auto place = std::find_if(lines.begin(), lines.end(), [memory](const Line& line) { return line.first > memory; });
        lines.insert(place, Line(memory, std::string(buffer.data())));
    }
    QPLX_LOG_INFO_MODULE("JS", DASHES);
    for (const Line& line : lines) {
        QPLX_LOG_INFO_MODULE("JS", "%s", line.second);
    }
    QPLX_LOG_INFO_MODULE("JS", "Total Textures: %d Memory: %.2f MB (wasted %.2f MB)",
                         static_cast<int32>(textures.size()), totalMemory / BYTES_PER_MB, totalWasted / BYTES_PER_MB);
    QPLX_LOG_INFO_MODULE("JS", DASHES);
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
