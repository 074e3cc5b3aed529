#ifndef COM_TESSARINE_CORE_TEXTURE2D_H
#define COM_TESSARINE_CORE_TEXTURE2D_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/graphics/PaintedArea.h"
#include "com/tessarine/core/util/MemoryBudget.h"

namespace com {
namespace tessarine {
namespace core {

class Texture2D;
typedef std::shared_ptr<Texture2D> SPTexture2D;

/*!
 @class Texture2D
 One OpenGL ES texture with what drawing needs to know of it: its pixel
 format, its power-of-two size in pixels, the size of the picture placed in
 its top-left corner, and whether its colours are premultiplied. Made from
 raw pixels, a decoded Image or a text.

 Making or changing it (the inits, the texture parameters) takes GL from
 an external renderer (WebGL) first: that renderer finds its bindings on
 every unit, and its active unit, as it left them.

 Created, used and destroyed on the main thread, with the GL context
 current. Not registered: its class object is Object's.
*/
class Texture2D : public Object {
public:
    /*! The pixel layouts of uploads; the numbers are the system's own. */
    enum PixelFormat : int32 {
        PIXEL_FORMAT_NONE = 0,
        PIXEL_FORMAT_RGBA8888 = 1,
        PIXEL_FORMAT_BGRA8888 = 2,
        PIXEL_FORMAT_RGB888 = 3,
        PIXEL_FORMAT_RGB565 = 4,
        PIXEL_FORMAT_A8 = 5,
        PIXEL_FORMAT_LA88 = 7,
        PIXEL_FORMAT_RGBA4444 = 8,
        PIXEL_FORMAT_RGB5A1 = 9
    };

    /*! GL texture parameters: minification and magnification filters, wraps in S and T. */
    struct TexParams {
        uint32 minFilter;
        uint32 magFilter;
        uint32 wrapS;
        uint32 wrapT;
    };

    /*! An empty texture: no GL texture yet, no format, nothing in it. */
    Texture2D();
    /*! Deletes the GL texture. */
    ~Texture2D() override;

    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    virtual PixelFormat getPixelFormat() const;
    virtual uint32 getPixelsWide() const;
    virtual uint32 getPixelsHigh() const;
    /*! The GL texture name; 0 before an init. */
    virtual uint32 getName() const;
    virtual Dimension2D getContentSizeInPixels() const;
    /*! The content's width as a share of the texture's: the largest S coordinate that shows the content. */
    virtual float32 getMaxS() const;
    virtual void setMaxS(float32 maxS);
    virtual float32 getMaxT() const;
    virtual void setMaxT(float32 maxT);
    virtual bool hasPremultipliedAlpha() const;

    /*!
     Makes a GL texture of pixelsWide × pixelsHigh in the pixel format from
     data (null leaves its contents undefined), with linear filtering and
     clamped edges; contentSize tells what part of it is the picture.
     Answers true. A format outside the table throws IllegalArgumentException.
    */
    bool initWithData(const void* data, PixelFormat pixelFormat, uint32 pixelsWide, uint32 pixelsHigh,
                      const Dimension2D& contentSize);

    /*!
     A texture of image in power-of-two sides: false (logged at DEBUG) for an
     empty image or one without pixels (a failed decode), else true.
    */
    bool initWithImage(const SPImage& image);

    /*!
     A texture of pixelsWide × pixelsHigh (at least the image's sides, else
     IllegalArgumentException) holding image in its top-left corner, the
     column and row just past it copies of its last ones (TexturePadding),
     the rest zero: RGBA8888 for an image with alpha, RGB565 for one without alpha and
     fewer than 8 bits a component (logged at DEBUG), else RGB888. The
     texture's colours are premultiplied as the image's are. Answers true.
    */
    bool initPremultipliedATextureWithImage(const SPImage& image, uint32 pixelsWide, uint32 pixelsHigh);

    /*! initWithString fitting the text (dimensions 0, 0) with alignment 1. */
    bool initWithString(const std::string& text, const SPFont& font, float32 lineWidth, const Color4<float>& colour);

    /*!
     A texture of text rendered by the platform in font, in a box of
     dimensions (0, 0 fits the text), aligned left (0), centre (1) or right
     (any other), stroked with lines lineWidth wide when above 0, in colour.
     False when the platform cannot render the text.
    */
    bool initWithString(const std::string& text, const Dimension2D& dimensions, int32 alignment, const SPFont& font,
                        float32 lineWidth, const Color4<float>& colour);

    /*!
     Sets the four parameters on the texture. Repeat wrapping needs
     power-of-two sides: otherwise IllegalStateException.
    */
    void setTexParameters(const TexParams& texParams);
    /*! Linear filtering, clamped edges. */
    void setAntiAliasTexParameters();
    /*! Nearest filtering, clamped edges. */
    void setAliasTexParameters();
    bool isAntialiased() const;

    Dimension2D getContentSize() const;
    /*! The bits a pixel of the texture's format takes; 0 for none. */
    uint32 bitsPerPixelForFormat() const;
    /*! What the texture was made from, for diagnostics. */
    const std::string& getDescription() const;

    /*!
     Holds charge, the memory budget taken for this texture's storage, in
     place of what it held: the bytes stay counted for as long as the
     texture lives, however many frames, nodes or patterns share it, and
     are given back when its last holder lets go.
    */
    void holdCharge(util::MemoryBudget::Charge&& charge);
    /*! The bytes of the budget the texture holds; 0 when it holds none. */
    uint64 getChargedBytes() const;

    /*!
     Where the texture has been painted, in its pixels from its first row, as
     the context that draws into it keeps it: every texel beyond is
     transparent black, and whoever draws the texture may leave it out. Null
     while that is not known (the whole texture may hold anything), which it
     is not until setNothingPainted or setPaintedArea, nor after an init or
     forgetPaintedArea.
    */
    const graphics::PaintedArea* getPaintedArea() const;
    graphics::PaintedArea* getPaintedArea();
    /*! The painted area's bounds: false while the area is not known; empty when the texture is all transparent. */
    bool getPaintedRect(Rectangle& rect) const;
    /*! The texture is all transparent black. */
    void setNothingPainted();
    void setPaintedArea(const graphics::PaintedArea& area);
    void forgetPaintedArea();

    /*! Every texture alive, in the order they were made (for memory reports). */
    static const std::vector<const Texture2D*>& getLiveTextures();

    /*!
     Whether the texels just past the picture repeat its last column and row as written when it was uploaded
     (initPremultipliedATextureWithImage): sampling past its edges then takes its edges, and nothing else writes
     them. False for a texture made from raw data, such as a render target.
    */
    bool hasPaddedEdges() const;

    /*!
     @class PaddingKeeper
     Who copies a render target's last column and row into the texels past
     them (TexturePadding) from what was drawn into it, where drawing samples
     those texels (OpenGL ES 1.1). Main thread only, with the GL context
     current.
    */
    class PaddingKeeper {
    public:
        virtual ~PaddingKeeper() = default;
        /*! Fills the padding when something was drawn into the target since it was last filled. */
        virtual void fillPadding() = 0;
    };
    /*! The keeper of this texture's padding; null (the default) for none. Not owned: it clears itself when it goes. */
    void setPaddingKeeper(PaddingKeeper* keeper);
    PaddingKeeper* getPaddingKeeper() const;
    /*! Before the texture is drawn from: its keeper, if it has one, fills what is stale of its padding. */
    void readyPadding();

private:
    // Binds the texture on the 2D side's unit, taking GL from WebGL first, before the texture is made or changed.
    void bindToChange();

    PixelFormat pixelFormat;
    uint32 pixelsWide;
    uint32 pixelsHigh;
    uint32 name;
    Dimension2D contentSize;
    float32 maxS;
    float32 maxT;
    bool premultipliedAlpha;
    bool antialiased;
    bool paintedAreaKnown;
    graphics::PaintedArea paintedArea;
    bool paddedEdges;
    PaddingKeeper* paddingKeeper;
    std::string description;
    util::MemoryBudget::Charge charge;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
