/*
 * Ties a rectangle in pixels to a shared texture and turns its edges into texture coordinates. The
 * coordinates are worked out from the present rect and texture on each call, so changing either
 * takes effect at once and nothing needs refreshing.
 */
#include "com/tessarine/core/TextureFrame.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::TextureFrame)

namespace com {
namespace tessarine {
namespace core {

// Reads the texture's content size, so texture must not be null here. The rect is taken once: a
// later setTexture does not fit it to the new texture.
TextureFrame::TextureFrame(const SPTexture2D& texture)
    : TextureFrame(texture, Rectangle(Point2D(0, 0), texture->getContentSizeInPixels())) {
}

TextureFrame::TextureFrame(const SPTexture2D& texture, const Rectangle& rect)
    : texture(texture), rect(rect), scale(1.0f), opaque(false), bottomUp(false) {
}

const SPTexture2D& TextureFrame::getTexture() const {
    return texture;
}

void TextureFrame::setTexture(const SPTexture2D& texture) {
    this->texture = texture;
}

const Rectangle& TextureFrame::getRect() const {
    return rect;
}

void TextureFrame::setRect(const Rectangle& rect) {
    this->rect = rect;
}

float32 TextureFrame::getScale() const {
    return scale;
}

void TextureFrame::setScale(float32 scale) {
    this->scale = scale;
}

bool TextureFrame::isOpaque() const {
    return opaque;
}

void TextureFrame::setOpaque(bool opaque) {
    this->opaque = opaque;
}

bool TextureFrame::isBottomUp() const {
    return bottomUp;
}

void TextureFrame::setBottomUp(bool bottomUp) {
    this->bottomUp = bottomUp;
}

float32 TextureFrame::getMinU() const {
    return rect.origin.x / texture->getPixelsWide();
}

// Divides by the texture's full width, padding included: a rect from x 32, 64 wide, in a texture
// 128 wide runs from U 0.25 to 0.75.
float32 TextureFrame::getMaxU() const {
    return (rect.origin.x + rect.size.width) / texture->getPixelsWide();
}

float32 TextureFrame::getMinV() const {
    return rect.origin.y / texture->getPixelsHigh();
}

float32 TextureFrame::getMaxV() const {
    return (rect.origin.y + rect.size.height) / texture->getPixelsHigh();
}

} // namespace core
} // namespace tessarine
} // namespace com
