/*
 * Creates and fills OpenGL ES textures and keeps what drawing and memory reports ask about them. A
 * text is rendered to an image, an image gets power-of-two sides, its format and a padded pixel
 * buffer, and initWithData uploads the result, so the other inits all lead down to that one
 * method. It resets what belongs to the previous upload (painted area, padding,
 * premultiplication), which is why its callers set their own values after it returns. The upload
 * and the parameter changes both go through bindToChange first. The constructor and destructor
 * keep a shared list of live textures in step.
 */
#include "com/tessarine/core/Texture2D.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/MathUtils.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/TexturePadding.h"

namespace com {
namespace tessarine {
namespace core {

namespace {

// Doubles as the mark of a texture that no init has described yet: the inits compare the
// description's text with it and write their own only while it still stands.
const char* const NOT_INITIALIZED = "NOT INITIALIZED YET";

// Textures live and die on the main thread only, so the list needs no lock.
std::vector<const Texture2D*>& liveTextures() {
    // Built on the first call, which the first texture's constructor makes, so the list exists
    // before any texture enters it and outlives textures that are themselves static.
    static std::vector<const Texture2D*> textures;
    return textures;
}

// The text alignment codes of Image::initWithText.
const int32 TEXT_LEFT = 49;
const int32 TEXT_RIGHT = 50;
const int32 TEXT_CENTRE = 51;

// The first three fields go to glTexImage2D as they are; bitsPerPixel only answers
// bitsPerPixelForFormat.
struct Upload {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    uint32 bitsPerPixel;
};

// Looks the format up in a fixed table. On false, upload is left as it was, and callers declare it
// without values, so they may read it only after true.
bool uploadOf(Texture2D::PixelFormat pixelFormat, Upload& upload) {
    switch (pixelFormat) {
    case Texture2D::PIXEL_FORMAT_RGBA8888:
        upload = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32};
        return true;
    case Texture2D::PIXEL_FORMAT_BGRA8888:
        upload = {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32};
        return true;
    case Texture2D::PIXEL_FORMAT_RGB888:
        upload = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24};
        return true;
    case Texture2D::PIXEL_FORMAT_RGB565:
        upload = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16};
        return true;
    case Texture2D::PIXEL_FORMAT_A8:
        upload = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8};
        return true;
    case Texture2D::PIXEL_FORMAT_LA88:
        upload = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16};
        return true;
    case Texture2D::PIXEL_FORMAT_RGBA4444:
        upload = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16};
        return true;
    case Texture2D::PIXEL_FORMAT_RGB5A1:
        upload = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16};
        return true;
    default:
        return false;
    }
}

// Relies on nextPot giving a power of two back unchanged: 128 stays 128 and passes, while 100
// becomes 128 and does not.
bool isPowerOfTwo(uint32 value) {
    return value == MathUtils::nextPot(value);
}

} // namespace

// Makes no GL call: name stays 0 until the first initWithData generates one.
Texture2D::Texture2D()
    : pixelFormat(PIXEL_FORMAT_NONE), pixelsWide(0), pixelsHigh(0), name(0), maxS(0), maxT(0),
      premultipliedAlpha(false), antialiased(true), paintedAreaKnown(false), paddedEdges(false), paddingKeeper(nullptr),
      description(NOT_INITIALIZED) {
    liveTextures().push_back(this);
}

// Leaves the live list first, so that no report meets a dying texture. A texture that never got
// through an init has name 0 and nothing to delete in GL. The charge is a member and goes after
// this body has run, once the GL texture has been deleted.
Texture2D::~Texture2D() {
    std::vector<const Texture2D*>& textures = liveTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    QPLX_LOG_DEBUG("deallocing Texture2D %u.", name);
    if (name != 0) {
        glDeleteTextures(1, &name);
    }
}

Texture2D::PixelFormat Texture2D::getPixelFormat() const {
    return pixelFormat;
}

uint32 Texture2D::getPixelsWide() const {
    return pixelsWide;
}

uint32 Texture2D::getPixelsHigh() const {
    return pixelsHigh;
}

uint32 Texture2D::getName() const {
    return name;
}

Dimension2D Texture2D::getContentSizeInPixels() const {
    return contentSize;
}

float32 Texture2D::getMaxS() const {
    return maxS;
}

void Texture2D::setMaxS(float32 maxS) {
    this->maxS = maxS;
}

float32 Texture2D::getMaxT() const {
    return maxT;
}

void Texture2D::setMaxT(float32 maxT) {
    this->maxT = maxT;
}

bool Texture2D::hasPremultipliedAlpha() const {
    return premultipliedAlpha;
}

void Texture2D::holdCharge(util::MemoryBudget::Charge&& newCharge) {
    charge = std::move(newCharge);
}

uint64 Texture2D::getChargedBytes() const {
    return charge.getBytes();
}

// The pointer leads into the texture itself, so it must not outlive it. Ask again after an init:
// forgetting the area only lowers the flag, and a pointer kept from before would still show the
// old area.
const graphics::PaintedArea* Texture2D::getPaintedArea() const {
    return paintedAreaKnown ? &paintedArea : nullptr;
}

graphics::PaintedArea* Texture2D::getPaintedArea() {
    return paintedAreaKnown ? &paintedArea : nullptr;
}

// When the area is not known, rect keeps the caller's value.
bool Texture2D::getPaintedRect(Rectangle& rect) const {
    if (paintedAreaKnown) {
        rect = paintedArea.getBounds();
    }
    return paintedAreaKnown;
}

// An area already made for the present size is cleared and used again; a new one is built only
// when none is known or the texture's sides have changed since.
void Texture2D::setNothingPainted() {
    if (paintedAreaKnown && paintedArea.isFor(pixelsWide, pixelsHigh)) {
        paintedArea.clear();
    } else {
        paintedArea = graphics::PaintedArea(pixelsWide, pixelsHigh);
        paintedAreaKnown = true;
    }
}

void Texture2D::setPaintedArea(const graphics::PaintedArea& area) {
    paintedArea = area;
    paintedAreaKnown = true;
}

void Texture2D::forgetPaintedArea() {
    paintedAreaKnown = false;
}

bool Texture2D::hasPaddedEdges() const {
    return paddedEdges;
}

void Texture2D::setPaddingKeeper(PaddingKeeper* keeper) {
    paddingKeeper = keeper;
}

Texture2D::PaddingKeeper* Texture2D::getPaddingKeeper() const {
    return paddingKeeper;
}

void Texture2D::readyPadding() {
    if (paddingKeeper != nullptr) {
        paddingKeeper->fillPadding();
    }
}

void Texture2D::bindToChange() {
    // Bound on whatever unit WebGL left active, the texture would take the place of WebGL's own there, and WebGL's
    // next texParameteri would change it: the 2D side takes GL first, which leaves unit 0 active and WebGL puts its
    // binding there back when it takes GL again.
    graphics::GraphicsContext::takeGLFromExternalRenderer();
    glBindTexture(GL_TEXTURE_2D, name);
    // The 2D renderers remember which texture they bound last: that binding is gone now.
    graphics::GraphicsContext::notifyTextureBindingChanged();
}

bool Texture2D::initWithData(const void* data, PixelFormat pixelFormat, uint32 pixelsWide, uint32 pixelsHigh,
                             const Dimension2D& contentSize) {
    // The format is checked before anything changes, so a refused format leaves the texture, its
    // description and its GL contents as they were.
    Upload upload;
    if (!uploadOf(pixelFormat, upload)) {
        QPLX_THROW(IllegalArgumentException, "Unsupported texture pixel format " + std::to_string(pixelFormat));
    }
    // When the call comes from an image or text init, the description is already theirs and stays.
    // A later init of the same texture does not change it either.
    if (description == NOT_INITIALIZED) {
        description = "DATA";
    }
    // A repeated init keeps the GL name and replaces the contents under it, so whoever holds the
    // name need not be told.
    if (name == 0) {
        glGenTextures(1, &name);
    }
    bindToChange();
    // Rows are packed without gaps. At GL's default alignment of 4, a row of five 3-byte pixels
    // (15 bytes) would be read as 16, and each following row would start further off.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    this->pixelsWide = pixelsWide;
    this->pixelsHigh = pixelsHigh;
    // Needs the new sides stored above, which setTexParameters checks. Only level 0 is uploaded,
    // and GL's default minification filter expects mipmaps, so without this the texture would be
    // incomplete. It also turns a texture set to nearest filtering back to linear.
    setAntiAliasTexParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, upload.internalFormat, static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, upload.format, upload.type, data);
    this->contentSize = contentSize;
    paddedEdges = false;
    paintedAreaKnown = false;
    this->pixelFormat = pixelFormat;
    // A picture of 100x60 in a texture of 128x64 gives maxS 100 / 128 = 0.78125 and maxT 60 / 64 =
    // 0.9375. A side of 0 gives 0 instead of a division by zero.
    maxS = pixelsWide == 0 ? 0.0f : contentSize.width / pixelsWide;
    maxT = pixelsHigh == 0 ? 0.0f : contentSize.height / pixelsHigh;
    premultipliedAlpha = false;
    return true;
}

bool Texture2D::initWithImage(const SPImage& image) {
    // An image whose decoding failed has no pixels: there is nothing to upload either.
    if (!image || image->getPixels() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0) {
        QPLX_LOG_DEBUG("Texture2D. Can't create Texture. UIImage is nil");
        return false;
    }
    // Each side is rounded up by itself, so the texture need not be square: 100x60 becomes 128x64.
    return initPremultipliedATextureWithImage(image, static_cast<uint32>(MathUtils::nextPot(image->getWidth())),
                                              static_cast<uint32>(MathUtils::nextPot(image->getHeight())));
}

bool Texture2D::initPremultipliedATextureWithImage(const SPImage& image, uint32 pixelsWide, uint32 pixelsHigh) {
    if (!image || image->getPixels() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0) {
        QPLX_THROW(IllegalArgumentException, "A texture cannot be made of an image without pixels");
    }
    const uint32 width = static_cast<uint32>(image->getWidth());
    const uint32 height = static_cast<uint32>(image->getHeight());
    if (pixelsWide < width || pixelsHigh < height) {
        QPLX_THROW(IllegalArgumentException, "A texture of " + std::to_string(pixelsWide) + "x" +
                                                 std::to_string(pixelsHigh) + " pixels cannot hold an image of " +
                                                 std::to_string(width) + "x" + std::to_string(height));
    }
    if (description == NOT_INITIALIZED) {
        description = "IMAGE";
    }
    // Alpha decides first: an image with alpha gets RGBA8888 whatever its bits per component,
    // which count only for one without.
    PixelFormat format = PIXEL_FORMAT_RGBA8888;
    if (!image->getHasAlpha()) {
        format = PIXEL_FORMAT_RGB888;
        if (image->getBitsPerComponent() < 8) {
            format = PIXEL_FORMAT_RGB565;
            QPLX_LOG_DEBUG("Texture2D: Using RGB565 texture since image has no alpha");
        }
    }
    const Dimension2D content(static_cast<float32>(width), static_cast<float32>(height));
    // Source pixels take 4 bytes with alpha and 3 without, also where the texture will be RGB565:
    // the packing below reads 3-byte pixels and writes 2-byte ones.
    const std::size_t sourceBytes = image->getHasAlpha() ? 4 : 3;
    const std::size_t sourceStride = width * sourceBytes;
    const uint8* pixels = image->getPixels();
    if (format == PIXEL_FORMAT_RGB565) {
        // From the image's own 3-byte pixels: the top 5, 6 and 5 bits of red, green and blue, red highest.
        std::vector<uint16> packed(static_cast<std::size_t>(pixelsWide) * pixelsHigh, 0);
        // The source steps by the image's width and the target by the texture's, which leaves the
        // columns on the right for the padding. A pixel of 255, 128, 64 packs to 0xf800 | 0x0400 |
        // 0x0008 = 0xfc08.
        for (uint32 y = 0; y < height; ++y) {
            for (uint32 x = 0; x < width; ++x) {
                const uint8* pixel = pixels + y * sourceStride + x * 3;
                packed[static_cast<std::size_t>(y) * pixelsWide + x] =
                    static_cast<uint16>(((pixel[0] & 0xf8) << 8) | ((pixel[1] & 0xfc) << 3) | (pixel[2] >> 3));
            }
        }
        graphics::TexturePadding::extend(reinterpret_cast<uint8*>(packed.data()), sizeof(uint16), width, height,
                                         pixelsWide, pixelsHigh);
        initWithData(packed.data(), format, pixelsWide, pixelsHigh, content);
    } else if (pixelsWide == width && pixelsHigh == height) {
        // The image fills the texture exactly, so its own pixels are uploaded without a copy and
        // there are no texels left over to pad.
        initWithData(pixels, format, pixelsWide, pixelsHigh, content);
    } else {
        std::vector<uint8> padded(static_cast<std::size_t>(pixelsWide) * pixelsHigh * sourceBytes, 0);
        // Copied row by row because the strides differ: an RGBA image 100 wide in a texture 128
        // wide has rows of 400 bytes that go 512 bytes apart.
        for (uint32 y = 0; y < height; ++y) {
            std::memcpy(&padded[static_cast<std::size_t>(y) * pixelsWide * sourceBytes], pixels + y * sourceStride,
                        sourceStride);
        }
        graphics::TexturePadding::extend(padded.data(), static_cast<uint32>(sourceBytes), width, height, pixelsWide,
                                         pixelsHigh);
        initWithData(padded.data(), format, pixelsWide, pixelsHigh, content);
    }
    // Both flags must be set after initWithData, which puts them back to false. Padding is also
    // true of an image that fills the texture, where the clamped wraps repeat its edges.
    premultipliedAlpha = image->isPremultiplied();
    paddedEdges = true;
    return true;
}

bool Texture2D::initWithString(const std::string& text, const SPFont& font, float32 lineWidth,
                               const Color4<float>& colour) {
    return initWithString(text, Dimension2D(0, 0), 1, font, lineWidth, colour);
}

bool Texture2D::initWithString(const std::string& text, const Dimension2D& dimensions, int32 alignment,
                               const SPFont& font, float32 lineWidth, const Color4<float>& colour) {
    // The description is written before rendering, so it names the font and text even when the
    // platform refuses them and the method answers false.
    if (description == NOT_INITIALIZED) {
        description = "STRING " + (font ? font->toString() : std::string("null")) + ", " + dimensions.toString() +
                      ": " + text;
    }
    // Sides outside an image's range (or not numbers) cannot be rendered: the image refuses them.
    const auto side = [](float32 value) {
        return value >= 0.0f && value <= static_cast<float32>(Image::MAX_SIDE) ? static_cast<int32>(value) : -1;
    };
    // The caller's numbers and the image's codes run in a different order: 0 gives 49, 1 gives 51,
    // and 2 or any other value, negative ones included, gives 50.
    const int32 code = alignment == 0 ? TEXT_LEFT : alignment == 1 ? TEXT_CENTRE : TEXT_RIGHT;
    const SPImage image = std::make_shared<Image>();
    if (!image->initWithText(text, side(dimensions.width), side(dimensions.height), code, font, lineWidth, colour)) {
        return false;
    }
    return initWithImage(image);
}

void Texture2D::setTexParameters(const TexParams& texParams) {
    // OpenGL ES 2 cannot repeat a texture whose sides are not powers of two. A 100x64 texture
    // therefore passes only with both wraps clamped, while a 128x64 one takes any wraps. The check
    // comes before the bind, so a refusal touches no GL state.
    if (!((isPowerOfTwo(pixelsWide) && isPowerOfTwo(pixelsHigh)) ||
          (texParams.wrapS == GL_CLAMP_TO_EDGE && texParams.wrapT == GL_CLAMP_TO_EDGE))) {
        QPLX_THROW(IllegalStateException,
                   "(m_uPixelsWide == MathUtils::nextPot(m_uPixelsWide) && m_uPixelsHigh == "
                   "MathUtils::nextPot(m_uPixelsHigh)) || (texParams->wrapS == GL_CLAMP_TO_EDGE && "
                   "texParams->wrapT == GL_CLAMP_TO_EDGE)");
    }
    bindToChange();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams.wrapT));
}

// Clamped wraps pass the size check at any size, so this and setAliasTexParameters work on every
// texture. These two alone update the antialiased flag; a direct setTexParameters leaves it as it
// was.
void Texture2D::setAntiAliasTexParameters() {
    setTexParameters({GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    antialiased = true;
}

void Texture2D::setAliasTexParameters() {
    setTexParameters({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    antialiased = false;
}

bool Texture2D::isAntialiased() const {
    return antialiased;
}

// Goes through the virtual getContentSizeInPixels, so a subclass that overrides that one changes
// this answer too.
Dimension2D Texture2D::getContentSize() const {
    return getContentSizeInPixels();
}

uint32 Texture2D::bitsPerPixelForFormat() const {
    Upload upload;
    return uploadOf(pixelFormat, upload) ? upload.bitsPerPixel : 0;
}

const std::vector<const Texture2D*>& Texture2D::getLiveTextures() {
    return liveTextures();
}

const std::string& Texture2D::getDescription() const {
    return description;
}

} // namespace core
} // namespace tessarine
} // namespace com
