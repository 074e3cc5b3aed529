#ifndef COM_TESSARINE_CORE_GRAPHICS_GRAPHICSCONTEXT_H
#define COM_TESSARINE_CORE_GRAPHICS_GRAPHICSCONTEXT_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Font.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Point3D.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/graphics/Gradient.h"
#include "com/tessarine/core/graphics/ImageData.h"
#include "com/tessarine/core/graphics/Pattern.h"
#include "com/tessarine/core/path/Path.h"
#include "com/tessarine/core/path/Shape.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

class GraphicsContext;
typedef std::shared_ptr<GraphicsContext> SPGraphicsContext;

/*!
 @class GraphicsContext
 The canvas-style 2D drawing interface: state (transform, styles, line and
 text settings, clip) with a save/restore stack, a current path, and drawing
 of images, rectangles, paths, shapes and text into a framebuffer or a
 texture. The scene renderer, the canvas bindings and the application
 extension hold a context only through this interface.

 Its static side holds the process-wide defaults that new contexts and
 render targets take, the factory that picks the OpenGL ES 2.0 or 1.1
 context, and the notices through which the 2D renderers and an external GL
 user (WebGL) share one GL context.

 Main thread only, like all GL work; the statics are not locked.
*/
class GraphicsContext {
public:
    /*! How a fill or stroke is coloured. */
    enum StyleType : int32 { STYLE_TYPE_COLOR = 0, STYLE_TYPE_GRADIENT = 1, STYLE_TYPE_PATTERN = 2 };
    enum LineCap : int32 { LINE_CAP_BUTT = 0, LINE_CAP_ROUND = 1, LINE_CAP_SQUARE = 2 };
    enum LineJoin : int32 { LINE_JOIN_MITER = 0, LINE_JOIN_ROUND = 1, LINE_JOIN_BEVEL = 2 };
    enum TextAlign : int32 {
        TEXT_ALIGN_START = 0,
        TEXT_ALIGN_END = 1,
        TEXT_ALIGN_LEFT = 2,
        TEXT_ALIGN_RIGHT = 3,
        TEXT_ALIGN_CENTER = 4
    };
    enum TextBaseline : int32 {
        TEXT_BASELINE_ALPHABETIC = 0,
        TEXT_BASELINE_TOP = 1,
        TEXT_BASELINE_HANGING = 2,
        TEXT_BASELINE_MIDDLE = 3,
        TEXT_BASELINE_IDEOGRAPHIC = 4,
        TEXT_BASELINE_BOTTOM = 5
    };
    /*!
     Composite operations, numbered as the blend modes of the platform's 2D
     library (1 multiply and 2 screen have no canvas name). Codes without a
     blending of their own blend like source-over.
    */
    enum BlendMode : int32 {
        BLEND_MODE_SOURCE_OVER = 0,
        BLEND_MODE_MULTIPLY = 1,
        BLEND_MODE_SCREEN = 2,
        BLEND_MODE_DARKER = 4,
        BLEND_MODE_LIGHTER = 5,
        BLEND_MODE_COPY = 17,
        BLEND_MODE_SOURCE_IN = 18,
        BLEND_MODE_SOURCE_OUT = 19,
        BLEND_MODE_SOURCE_ATOP = 20,
        BLEND_MODE_DESTINATION_OVER = 21,
        BLEND_MODE_DESTINATION_IN = 22,
        BLEND_MODE_DESTINATION_OUT = 23,
        BLEND_MODE_DESTINATION_ATOP = 24,
        BLEND_MODE_XOR = 25
    };

    /*! What a drawing target is made with; negative numbers take the static defaults. */
    struct InitializationOptions {
        /*! 1 on, 0 off, negative: the default antialias flag. */
        int32 antialias = -1;
        /*! The sample count; negative: the default multisampling. */
        int32 multisampling = -1;
        /*! The supersampling factor; negative: the default supersampling. */
        float32 supersampling = -1.0f;
        /*! The target needs a stencil buffer. */
        bool stencil = false;
        /*! The target needs a depth buffer. */
        bool depth = false;
        /*! WebGL keeps its buffers between frames: depth and stencil are then not cleared before a frame. */
        bool preserveDrawingBuffer = false;
    };

    /*!
     @class ImageDataAllocator
     Storage for pixels read back: getImageData writes into what allocate
     answers (the script layer answers a typed array's storage).
    */
    class ImageDataAllocator {
    public:
        virtual ~ImageDataAllocator();
        /*! Storage of byteCount bytes, owned by the allocator's side. */
        virtual uint8* allocate(uint32 byteCount) = 0;
    };

    /*!
     @class DirtyListener
     What a batch renderer hears when GL state it caches may be stale. Not
     owned by the list: a listener removes itself before it goes.
    */
    class DirtyListener {
    public:
        virtual ~DirtyListener();
        /*! A texture was bound outside the listener: any cached binding is stale. */
        virtual void onTextureBindingChanged() = 0;
        /*! An external renderer changed GL state: flush pending work and rely on no cached GL state. */
        virtual void onExternalGLStateChanged() = 0;
        /*!
         The external renderer's delegate has put GL back to the 2D baseline
         outside the listener (takeGLFromExternalRenderer): rely on no cached
         GL state; no GL call is needed beyond reselecting what it draws with.
        */
        virtual void onGLTakenBack() = 0;
    };

    /*!
     @class ExternalRendererDelegate
     The external GL user (WebGL) that puts back the GL state the 2D
     renderers expect after it has used GL.
    */
    class ExternalRendererDelegate {
    public:
        virtual ~ExternalRendererDelegate();
        virtual void restoreGLState() = 0;
    };

    virtual ~GraphicsContext();

    /*!
     Draws into framebuffer (-1: the platform GL context's default
     framebuffer) of width × height pixels, made with options.
    */
    virtual void init(uint32 width, uint32 height, int32 framebuffer, const InitializationOptions& options) = 0;
    /*! Draws into a new texture of at least width × height pixels; answers a frame on it. */
    virtual SPTextureFrame initRenderToTexture(uint32 width, uint32 height, const InitializationOptions& options) = 0;
    /*! A framebuffer context's new size and framebuffer (-1: the default one). */
    virtual void resize(uint32 width, uint32 height, int32 framebuffer) = 0;
    /*! Creates a framebuffer context's stencil buffer when options ask for stencil or depth and it has none. */
    virtual void prepareStencilBuffer(const InitializationOptions& options) = 0;
    /*! The drawing size in pixels. */
    virtual uint32 getWidth() const = 0;
    virtual uint32 getHeight() const = 0;
    virtual uint32 getFramebufferName() const = 0;
    /*! The render target; empty for a framebuffer context. */
    virtual SPTexture2D getTexture() const = 0;
    virtual InitializationOptions getInitializationOptions() const = 0;
    /*! The size asked for (the drawing size may be larger by supersampling). */
    virtual uint32 getRequestedWidth() const = 0;
    virtual uint32 getRequestedHeight() const = 0;
    virtual float32 getRenderQuality() const = 0;
    /*! The arc step of paths flattened from now on. */
    virtual void setRenderQuality(float32 quality) = 0;
    /*! With auto-clear on, the target is cleared to transparent black each time it becomes the active target. */
    virtual void setAutoClear(bool autoClear) = 0;
    virtual bool isAutoClear() const = 0;
    /*! Pushes a copy of the drawing state; a clip set afterwards ends with the matching restore. */
    virtual void save() = 0;
    /*! Pops the drawing state; nothing without a matching save. The current path is not part of the state. */
    virtual void restore() = 0;
    /*! Whether restore must flush the batched work first. */
    virtual bool restoreNeedsFlush() = 0;
    virtual void setLineWidth(float32 width) = 0;
    virtual void setLineCap(LineCap cap) = 0;
    virtual void setLineJoin(LineJoin join) = 0;
    /*! Taken only within 0 to 1; any other value (and NaN) is ignored. */
    virtual void setGlobalAlpha(float32 alpha) = 0;
    virtual void setGlobalCompositeOperation(BlendMode mode) = 0;
    virtual void setStrokeColor(const Color4<unsigned char>& color) = 0;
    virtual void setFillColor(const Color4<unsigned char>& color) = 0;
    virtual void setFillGradient(const Gradient& gradient) = 0;
    virtual void setStrokeGradient(const Gradient& gradient) = 0;
    virtual void setFillPattern(const Pattern& pattern) = 0;
    virtual void setStrokePattern(const Pattern& pattern) = 0;
    virtual void setTextBaseline(TextBaseline baseline) = 0;
    virtual void setTextAlign(TextAlign align) = 0;
    virtual void setFont(const SPFont& font) = 0;
    virtual float32 getLineWidth() const = 0;
    virtual LineCap getLineCap() const = 0;
    virtual LineJoin getLineJoin() const = 0;
    virtual float32 getGlobalAlpha() const = 0;
    virtual BlendMode getGlobalCompositeOperation() const = 0;
    virtual Color4<unsigned char> getStrokeColor() const = 0;
    virtual Color4<unsigned char> getFillColor() const = 0;
    virtual Gradient getFillGradient() const = 0;
    virtual Gradient getStrokeGradient() const = 0;
    virtual Pattern getFillPattern() const = 0;
    virtual Pattern getStrokePattern() const = 0;
    virtual TextBaseline getTextBaseline() const = 0;
    virtual TextAlign getTextAlign() const = 0;
    virtual SPFont getFont() const = 0;
    /*! The whole frame at (x, y) in its rect's size, divided by the frame's scale when scaled (as the next form). */
    virtual void drawImage(const SPTextureFrame& frame, float32 x, float32 y, bool scaled) = 0;
    /*! The whole frame into the rectangle. */
    virtual void drawImage(const SPTextureFrame& frame, float32 x, float32 y, float32 width, float32 height,
                           bool scaled) = 0;
    /*! A source rectangle in frame pixels (times the frame's scale when scaled) into the destination rectangle. */
    virtual void drawImage(const SPTextureFrame& frame, float32 sx, float32 sy, float32 sw, float32 sh, float32 dx,
                           float32 dy, float32 dw, float32 dh, bool scaled) = 0;
    /*!
     RGBA pixels of the rectangle, in storage from allocator (null: a new
     array); with scaled, the rectangle is taken at the supersampled size.
    */
    virtual SPImageData getImageData(uint32 x, uint32 y, uint32 width, uint32 height, bool scaled,
                                     ImageDataAllocator* allocator) = 0;
    virtual void putImageData(uint32 x, uint32 y, const SPImageData& imageData) = 0;
    /*! Draws everything batched so far. */
    virtual void flush() = 0;
    /*! The text filled with the fill style, placed by the current font, baseline and align. */
    virtual void fillText(const std::string& text, float32 x, float32 y) = 0;
    /*! The text's outline in the current line width, with the stroke style. */
    virtual void strokeText(const std::string& text, float32 x, float32 y) = 0;
    /*! The size of the text in the current font, as the platform font manager measures it. */
    virtual Dimension2D measureText(const std::string& text) = 0;
    virtual void beginPath() = 0;
    /*! beginPath, then moveTo (x, y). */
    virtual void beginPath(float32 x, float32 y) = 0;
    virtual void closePath() = 0;
    virtual void bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x, float32 y) = 0;
    virtual void quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y) = 0;
    virtual void lineTo(float32 x, float32 y) = 0;
    virtual void moveTo(float32 x, float32 y) = 0;
    virtual void rect(float32 x, float32 y, float32 width, float32 height) = 0;
    /*! clockwise non-zero: a clockwise arc. */
    virtual void arc(float32 x, float32 y, float32 radius, float32 startAngle, float32 endAngle, int32 clockwise) = 0;
    virtual void arcTo(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius) = 0;
    /*! The points, mapped in place, as line pieces: a point whose z is the break marker starts a new piece. */
    virtual void addLines(std::vector<Point3D>& points) = 0;
    virtual void addLineStrip(std::vector<Point3D>& points) = 0;
    virtual void setFillStyleType(StyleType type) = 0;
    virtual void setStrokeStyleType(StyleType type) = 0;
    virtual StyleType getFillStyleType() const = 0;
    virtual StyleType getStrokeStyleType() const = 0;
    /*! Strokes or fills the current path with the current style. */
    virtual void stroke() = 0;
    virtual void fill() = 0;
    virtual void strokeRect(float32 x, float32 y, float32 width, float32 height) = 0;
    virtual void fillRect(float32 x, float32 y, float32 width, float32 height) = 0;
    virtual void clearRect(float32 x, float32 y, float32 width, float32 height) = 0;
    /*! Discards the batched work and clears colour and depth of the whole target to color. */
    virtual void clear(const Color4<float>& color) = 0;
    /*! clear, limited by an active scissor rectangle. */
    virtual void clearWithinScissor(const Color4<float>& color) = 0;
    virtual void clearDepthAndStencil() = 0;
    /*! Fills or strokes a prepared path given in user space. */
    virtual void fillPath(const path::SPPath& path) = 0;
    virtual void strokePath(const path::SPPath& path) = 0;
    virtual void fillShape(const path::SPShape& shape) = 0;
    /*! Current matrix = base transform × matrix (matrix alone without a base transform). */
    virtual void setTransform(const TransformationMatrix& matrix) = 0;
    /*! Current matrix = current matrix × matrix. */
    virtual void transform(const TransformationMatrix& matrix) = 0;
    virtual void translate(float32 x, float32 y) = 0;
    /*! About the z axis, in radians. */
    virtual void rotate(float32 angle) = 0;
    virtual void scale(float32 x, float32 y) = 0;
    virtual TransformationMatrix getTransform() const = 0;
    /*! Keeps a copy of matrix as the base transform and makes it the current matrix. */
    virtual void setBaseTransform(const TransformationMatrix& matrix) = 0;
    /*! A width above 0 limits the projection to (x, y, width, height) of the target. */
    virtual void setProjectionRect(const Rectangle& rectangle) = 0;
    /*! The base transform; empty when none is set. */
    virtual const SPTransformationMatrix& getBaseTransform() const = 0;
    virtual Rectangle getProjectionRect() const = 0;
    /*! The current path becomes the current state's clip. */
    virtual void clip() = 0;
    /*! True when the current state or a saved one has a clip. */
    virtual bool isClipping() const = 0;
    /*! Stencil testing on exactly while isClipping. */
    virtual void updateClipState() = 0;
    /*! In window coordinates (origin bottom left). */
    virtual void setScissorRect(const Rectangle& rectangle) = 0;
    virtual Rectangle getScissorRect() const = 0;
    /*! The largest texture side the GL context takes. */
    virtual uint32 getMaxTextureSize() = 0;
    virtual SPClass getClass() const = 0;

    /*!
     A new, uninitialised context for the platform GL context: the OpenGL ES
     2.0 one when it runs OpenGL ES 2.0, else the 1.1 one, made by class name.
     Throws IllegalStateException without an application or GL context, and
     passes on the class registry's errors (no such class, or not a
     GraphicsContext).
    */
    static SPGraphicsContext createGraphicsContext();

    /*! Stored rounded down to even: 5 gives 4, -1 gives -2. */
    static void setDefaultMultiSampling(int32 samples);
    static int32 getDefaultMultiSampling();
    /*! A factor of 0 or less, or NaN, is stored as 1.0. */
    static void setDefaultSuperSampling(float32 factor);
    static float32 getDefaultSuperSampling();
    static void setDefaultAntialias(bool antialias);
    static bool getDefaultAntialias();
    /*! Read by each new context. */
    static void setDefaultRenderQuality(float32 quality);
    static float32 getDefaultRenderQuality();
    /*! -1: textures are not reduced. */
    static void setDefaultTextureReducerThreshold(int32 threshold);
    static int32 getDefaultTextureReducerThreshold();

    /*! Appends listener unless it is registered already. */
    static void addDirtyListener(DirtyListener* listener);
    /*! Removes listener when it is registered. */
    static void removeDirtyListener(DirtyListener* listener);
    /*! onTextureBindingChanged to each listener registered when the notice starts, in registration order. */
    static void notifyTextureBindingChanged();
    /*! Sets the external-renderer flag, then onExternalGLStateChanged to each listener as above. */
    static void notifyExternalGLStateChanged();
    /*!
     Before the 2D side changes GL state that an external renderer keeps too
     (it binds a texture on the active unit to make or change it): while the
     external renderer holds GL, clears the flag, has the delegate put GL back
     to the 2D baseline (unit 0 active) and tells each listener
     onGLTakenBack, so that the external renderer finds its bindings on every
     unit as it left them. Nothing while the 2D side holds GL, nor without a
     delegate (the flag set at start: the next 2D drawing sets GL up).
    */
    static void takeGLFromExternalRenderer();
    /*! Set at start, by notifyExternalGLStateChanged and by the contexts; the next 2D drawing restores GL state. */
    static bool isExternalRendererActive();
    static void setExternalRendererActive(bool active);

    /*! The external renderer that last took GL over; not owned, never cleared here. */
    static ExternalRendererDelegate* externalRendererDelegate;

    static SPClass classObject;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
