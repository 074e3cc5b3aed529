#ifndef COM_TESSARINE_CORE_TEXTUREFRAME_H
#define COM_TESSARINE_CORE_TEXTUREFRAME_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Texture2D.h"

namespace com {
namespace tessarine {
namespace core {

class TextureFrame;
typedef std::shared_ptr<TextureFrame> SPTextureFrame;

/*!
 @class TextureFrame
 A rectangle of a shared texture, in texture pixels from its first row, with
 a scale and an opaque flag (opaque frames are drawn without blending). The
 unit that pictures, canvases and texts are drawn from. Main thread only.

 A picture's top row is the rect's first row, except in a frame marked
 bottom up (a target WebGL draws into, whose first row is the bottom of its
 picture): drawing such a frame turns its rows over, so that it stands
 upright wherever it is drawn.
*/
class TextureFrame : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! The texture's whole content. */
    explicit TextureFrame(const SPTexture2D& texture);
    TextureFrame(const SPTexture2D& texture, const Rectangle& rect);

    const SPTexture2D& getTexture() const;
    void setTexture(const SPTexture2D& texture);
    const Rectangle& getRect() const;
    void setRect(const Rectangle& rect);
    float32 getScale() const;
    void setScale(float32 scale);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    /*! Whether the rect's first row is the bottom of the picture; false until set. */
    bool isBottomUp() const;
    void setBottomUp(bool bottomUp);

    /*! The rect's edges as texture coordinates. */
    float32 getMinU() const;
    float32 getMaxU() const;
    float32 getMinV() const;
    float32 getMaxV() const;

private:
    SPTexture2D texture;
    Rectangle rect;
    float32 scale;
    bool opaque;
    bool bottomUp;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
