#ifndef COM_TESSARINE_CORE_GRAPHICS_ABSTRACTGRAPHICSCONTEXT_H
#define COM_TESSARINE_CORE_GRAPHICS_ABSTRACTGRAPHICSCONTEXT_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/graphics/ExtensionLimits.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/GraphicsContextState.h"
#include "com/tessarine/core/util/CacheMap.h"
#include "com/tessarine/core/util/FontMetrics.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class AbstractGraphicsContext
 What the OpenGL ES contexts share: the drawing state with its save/restore
 stack (one pooled state object per save depth, so that saving and
 restoring allocate nothing once a depth has been used), the current path,
 the transforms, the styles, the sizes and the cache of rendered texts.
 Everything that touches GL is left to the derived contexts; nothing here
 calls GL until a derived context's init or initRenderToTexture runs.
 Main thread only.
*/
class AbstractGraphicsContext : public Object, public GraphicsContext {
    QPLX_CLASS_OBJECT
public:
    /*! How many rendered texts a context keeps; the oldest goes first. */
    static const uint32 TEXT_CACHE_CAPACITY = 30;

    /*!
     @class TextCache
     The rendered image of one text, as a frame over its whole texture.
    */
    class TextCache {
    public:
        explicit TextCache(const SPTextureFrame& frame);
        SPTextureFrame frame;
    };
    typedef std::shared_ptr<TextCache> SPTextCache;

    /*! Default options, a new empty path, no size, one default state, the default render quality. */
    AbstractGraphicsContext();
    ~AbstractGraphicsContext() override;

    AbstractGraphicsContext(const AbstractGraphicsContext&) = delete;
    AbstractGraphicsContext& operator=(const AbstractGraphicsContext&) = delete;

    uint32 getWidth() const override;
    uint32 getHeight() const override;
    SPTexture2D getTexture() const override;
    InitializationOptions getInitializationOptions() const override;
    uint32 getRequestedWidth() const override;
    uint32 getRequestedHeight() const override;
    float32 getRenderQuality() const override;
    void setRenderQuality(float32 quality) override;
    void setAutoClear(bool autoClear) override;
    bool isAutoClear() const override;
    /*! The state object of the new depth (reused when the depth was used before) becomes current, without a clip. */
    void save() override;
    void restore() override;
    void setLineWidth(float32 width) override;
    void setLineCap(LineCap cap) override;
    void setLineJoin(LineJoin join) override;
    void setGlobalAlpha(float32 alpha) override;
    void setGlobalCompositeOperation(BlendMode mode) override;
    void setStrokeColor(const Color4<unsigned char>& color) override;
    void setFillColor(const Color4<unsigned char>& color) override;
    void setFillGradient(const Gradient& gradient) override;
    void setStrokeGradient(const Gradient& gradient) override;
    void setFillPattern(const Pattern& pattern) override;
    void setStrokePattern(const Pattern& pattern) override;
    void setTextBaseline(TextBaseline baseline) override;
    void setTextAlign(TextAlign align) override;
    /*! An empty font is refused with an error line; the font stays. */
    void setFont(const SPFont& font) override;
    float32 getLineWidth() const override;
    LineCap getLineCap() const override;
    LineJoin getLineJoin() const override;
    float32 getGlobalAlpha() const override;
    BlendMode getGlobalCompositeOperation() const override;
    Color4<unsigned char> getStrokeColor() const override;
    Color4<unsigned char> getFillColor() const override;
    Gradient getFillGradient() const override;
    Gradient getStrokeGradient() const override;
    Pattern getFillPattern() const override;
    Pattern getStrokePattern() const override;
    TextBaseline getTextBaseline() const override;
    TextAlign getTextAlign() const override;
    SPFont getFont() const override;
    void fillText(const std::string& text, float32 x, float32 y) override;
    void strokeText(const std::string& text, float32 x, float32 y) override;
    /*! (0, 0), with an error line, without the application's font manager. */
    Dimension2D measureText(const std::string& text) override;
    void beginPath() override;
    void beginPath(float32 x, float32 y) override;
    void closePath() override;
    void bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x, float32 y) override;
    void quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y) override;
    void lineTo(float32 x, float32 y) override;
    void moveTo(float32 x, float32 y) override;
    void rect(float32 x, float32 y, float32 width, float32 height) override;
    void arc(float32 x, float32 y, float32 radius, float32 startAngle, float32 endAngle, int32 clockwise) override;
    void arcTo(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius) override;
    void addLines(std::vector<Point3D>& points) override;
    void addLineStrip(std::vector<Point3D>& points) override;
    void setFillStyleType(StyleType type) override;
    void setStrokeStyleType(StyleType type) override;
    StyleType getFillStyleType() const override;
    StyleType getStrokeStyleType() const override;
    void setTransform(const TransformationMatrix& matrix) override;
    void transform(const TransformationMatrix& matrix) override;
    void translate(float32 x, float32 y) override;
    void rotate(float32 angle) override;
    void scale(float32 x, float32 y) override;
    TransformationMatrix getTransform() const override;
    void setBaseTransform(const TransformationMatrix& matrix) override;
    void setProjectionRect(const Rectangle& rectangle) override;
    const SPTransformationMatrix& getBaseTransform() const override;
    Rectangle getProjectionRect() const override;
    bool isClipping() const override;
    void setScissorRect(const Rectangle& rectangle) override;
    Rectangle getScissorRect() const override;

    /*!
     Draws text in font through the text cache: rendered white once per line
     width, text and font (the line width above 0 strokes it), then handed to
     drawTextTexture at the corner placeText gives. A text the platform
     cannot render is cached all the same, as an empty picture, and draws
     nothing.
    */
    virtual void drawText(const std::string& text, const SPFont& font, TextBaseline baseline, TextAlign align,
                          float32 x, float32 y, float32 lineWidth);
    /*! Draws a cached text picture at its top-left corner, filled or stroked with the current style. */
    virtual void drawTextTexture(const SPTextureFrame& frame, const Point2D& topLeft, bool stroke) = 0;
    /*! The render target's filtering: true when it filters linearly, or when there is none. */
    virtual bool isAntialiased() const;
    virtual int32 getMultiSampling() const;
    virtual float32 getSuperSampling() const;

    /*!
     The top-left corner of a text picture of the given size whose baseline
     point is (x, y), computed in double precision:
     top y − h/2 + s/2; hanging y − h/2 + xHeight/2; middle y − h/2;
     bottom y − h/2 − s/2; alphabetic and ideographic y − h/2 − s/2 − descender;
     start and left x; end and right x − w; center x − w/2.
    */
    static Point2D placeText(const Dimension2D& size, float32 fontSize, const util::FontMetrics& metrics,
                             TextBaseline baseline, TextAlign align, float32 x, float32 y);

    /*!
     The most bytes a render target of width × height made with options
     takes, 4 a pixel: its texture (the supersampled size in power-of-two
     sides of at least 16, at most maxTextureSize a side when that is not
     0), a multisampled colour buffer of its sample count (counted up to
     maxSamples) and a depth and stencil buffer when the options ask for one.
     Worked out before the target is made, for a budget to refuse it.
    */
    static uint64 renderTargetBytes(uint32 width, uint32 height, const InitializationOptions& options,
                                    uint32 maxTextureSize, int32 maxSamples);

protected:
    /*! Points the path at the current state's matrix (without owning it) and hands it the render quality. */
    void updatePathSettings();
    /*! The colour with the global alpha applied, premultiplied: a' = ⌊alpha × a⌋, each colour ⌊c × a' / 255⌋. */
    Color4<unsigned char> getPremultipliedFillColor() const;
    Color4<unsigned char> getPremultipliedStrokeColor() const;
    /*!
     A render-target texture for width × height at the context's
     supersampling factor: power-of-two sides of at least 16. When a side
     would exceed maxTextureSize, the supersampling factor is lowered until
     both sides fit (with a WARNING) and the sides are limited to the
     maximum. It is made holding transparent black (renderTargetZeroed),
     unless the memory for the zeros cannot be had.
    */
    SPTexture2D createTextureCheckingMaxTextureSizeAndSuperSamplingLevel(uint32 width, uint32 height,
                                                                         uint32 maxTextureSize);
    /*!
     The first steps of drawing into a texture, the same on both OpenGL ES
     APIs: takes the size and options, the sample count and supersampling
     factor within the GL's limits, makes the render-target texture (the
     drawing size becomes its content size), aliased when antialiasing is
     off, and sets a base transform that scales by the supersampling factor
     when it is not 1. The caller has drawn what it had queued.
    */
    void prepareRenderTarget(uint32 width, uint32 height, const InitializationOptions& options,
                             const ExtensionLimits& limits);
    /*!
     Whether restoring changes how queued work draws: something is saved, and
     the current state differs from the saved one on top in composite
     operation or global alpha, or has a clip path.
    */
    bool restoreChangesDrawing() const;

    InitializationOptions options;
    GraphicsContextState* currentState;
    /*! The states under the current one, oldest first. */
    std::vector<GraphicsContextState*> savedStates;
    /*! Entry k is the state object used at save depth k. */
    std::vector<std::unique_ptr<GraphicsContextState>> statePool;
    path::SPPath path;
    uint32 width;
    uint32 height;
    SPTexture2D renderTarget;
    /*! The render target's texture was made holding transparent black: it needs no clearing of its own. */
    bool renderTargetZeroed = false;
    uint32 requestedWidth;
    uint32 requestedHeight;
    int32 multiSampling;
    float32 superSampling;
    SPTransformationMatrix baseTransform;
    float32 renderQuality;
    bool autoClear;
    Rectangle projectionRect;
    Rectangle scissorRect;
    util::CacheMap<std::string, SPTextCache> textCache;

private:
    /*! What the path's pointers to the current state's matrix share their count with. */
    std::shared_ptr<char> matrixAnchor;

    static Color4<unsigned char> premultiplied(const Color4<unsigned char>& color, float32 globalAlpha);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
