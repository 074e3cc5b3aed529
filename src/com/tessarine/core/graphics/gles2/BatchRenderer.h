#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_BATCHRENDERER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_BATCHRENDERER_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/gles2/BatchVertex.h"
#include "com/tessarine/core/graphics/gles2/BatchVertexOpaque.h"
#include "com/tessarine/core/graphics/gles2/ShaderProgram.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class BatchRenderer
 Turns the OpenGL ES 2.0 contexts' draw requests into few draw calls: textured
 quads and coloured triangles gather, already transformed on the CPU, in
 vertex lists that are drawn when something forces a flush (another texture,
 the other list, a state change in the context, a size limit, an explicit
 flush). Owns the ten shader programs and caches the GL state it sets. All
 contexts of the process share one renderer (getInstance / releaseInstance).

 Main thread only, with the GL context current.
*/
class BatchRenderer : public GraphicsContext::DirtyListener {
public:
    /*! A textured list flushes once it holds more indices than this; every index then stays below 65,536. */
    static const uint32 MAX_QUEUED_INDICES = 60000;
    /*! The most vertices one list draws: what 16-bit indices reach. */
    static const uint32 MAX_LIST_VERTICES = 65536;

    /*!
     @method getInstance
     The shared renderer, made on first use; every call counts one user, who
     calls releaseInstance when done. A built-in program that does not build
     makes the first call throw.
    */
    static BatchRenderer* getInstance();

    /*! One user fewer; the last one destroys the renderer. */
    static void releaseInstance();

    ~BatchRenderer() override;

    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    /*! Puts the GL state the renderer works in: blending (ONE, ONE_MINUS_SRC_ALPHA), no depth test, no culling. */
    void initGLState();
    void createPrograms();
    void deletePrograms();

    /*! The matrix (16 floats, column-major) every draw sends as projection; owned by the context that sets it. */
    void setProjectionMatrix(const TransformationMatrix* matrix);
    const TransformationMatrix* getProjectionMatrix() const { return projection; }

    /*! Makes frame's texture the one the textured lists use, flushing everything first when it changes. */
    void setCurrentTextureFrame(const SPTextureFrame& frame);

    /*!
     @method addTexturedQuad
     Queues the source rectangle (sx, sy, sw, sh; relative to the frame's rectangle, in texture pixels) of frame
     into the destination rectangle (dx, dy, dw, dh) mapped by matrix, with one premultiplied RGBA8 colour, or
     without colour and blending when opaque.
    */
    void addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix, float32 sx, float32 sy,
                         float32 sw, float32 sh, float32 dx, float32 dy, float32 dw, float32 dh, const uint8* color,
                         bool opaque);

    /*! Queues a tessellation's coloured triangles (in device space), chunk by chunk. */
    void addColoredTriangles(const path::TessellationData& tessellation);

    /*!
     Queues coloured triangles (in device space); indices count from the first of vertices. More vertices than
     one draw reaches are refused with an error line.
    */
    void addColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, uint32 vertexCount,
                             const uint16* indices, uint32 indexCount);

    /*!
     Queues untextured triangles of one premultiplied colour; xy holds vertexCount x, y pairs in device space and
     indices count from its first.
    */
    void addColoredTriangles(const float32* xy, uint32 vertexCount, const Color4<unsigned char>& color,
                             const uint16* indices, uint32 indexCount);

    /*! Draws four corners (quad order) of texture at once with the tinted-texture program in (a, a, a, a). */
    void drawTintedQuad(const BatchVertexOpaque* quad, uint32 texture, float32 alpha);

    void flushTextured();
    void flushColoredTriangles();
    /*! The textured lists, then the coloured one. */
    void flush();
    /*! Draws the textured colour list with the alpha-tested program, discarding texels of alpha ≤ alphaValue. */
    void flushTexturedAlphaTested(float32 alphaValue);

    /*! Draws a tessellation's coloured vertices at once, bypassing the lists. */
    void drawColoredTriangles(const path::TessellationData& tessellation);
    void drawColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, const uint16* indices,
                              uint32 indexCount);

    /*! Draws bare x, y pairs at once in one colour (RGBA8). */
    void drawSolid(const float32* vertices, const uint16* indices, uint32 indexCount, const uint8* color);

    /*!
     @method drawTessellation
     Draws a tessellation from GL buffers, chunk by chunk: in one colour (RGBA8) from its positions, or with its
     coloured vertices when color is null. Uploads a chunk that changed or has no buffers yet, into buffers the
     renderer creates and grows; the tessellation's buffer deleter lets them go.
    */
    void drawTessellation(path::TessellationData& tessellation, const uint8* color);

    /*!
     Fills bare x, y pairs (device space) with pattern; modelMatrix takes the positions into the pattern's own
     space.
    */
    void drawPattern(const float32* vertices, const uint16* indices, uint32 indexCount, const SPTextureFrame& pattern,
                     int32 repetition, const TransformationMatrix& modelMatrix, float32 alpha);

    /*! The part of the texture a pattern frame occupies, as texture coordinates, without the texture's padding. */
    static void patternCoordBounds(const TextureFrame& frame, float32& u, float32& v);

    void bindTexture(uint32 name);
    void setStencilEnabled(bool enabled);
    bool isStencilEnabled() const { return stencilEnabled; }
    /*! A width or height of 0 turns scissoring off. */
    void setScissorRect(const Rectangle& rectangle);
    bool isScissorEnabled() const { return scissorEnabled; }

    /*! The context now current; not owned (a context clears itself when it goes). */
    void setGraphicsContext(GraphicsContext* context);
    GraphicsContext* getGraphicsContext() const { return currentContext; }

    int32 getBoundFramebuffer() const { return boundFramebuffer; }
    void setBoundFramebuffer(int32 framebuffer) { boundFramebuffer = framebuffer; }
    int32 getBoundTexture() const { return boundTexture; }
    void setBoundTexture(int32 texture) { boundTexture = texture; }

    /*! Empties every list without drawing. */
    void discardBatches();
    /*!
     @method reapplyGLState
     After an external GL user drew: puts back the GL state the renderer's draws rely on (texture unit 0, no
     buffers bound, blending on, no depth test or culling, colour writes on, stencil operations that keep, the
     attribute arrays, the stencil and scissor tests as recorded, the current program) and forgets the bound
     texture and framebuffer, so that the context's next activation binds them and its blend function again.
    */
    void reapplyGLState();
    /*! Forgets the cached GL state that an external renderer's delegate has already put back. */
    void invalidateGLStateCache();

    void onTextureBindingChanged() override;
    void onExternalGLStateChanged() override;

    /*! A program of ProgramSources::ProgramIndex, selected and given the projection. */
    ShaderProgram& useProgram(uint32 index);

    uint32 getQueuedTexturedIndexCount() const { return static_cast<uint32>(texturedIndices.size()); }
    uint32 getQueuedColoredIndexCount() const { return static_cast<uint32>(coloredIndices.size()); }

private:
    BatchRenderer();

    void setColorArrayEnabled(bool enabled);
    void setTexCoordArrayEnabled(bool enabled);
    // Draws the textured colour list with the selected program and empties it; withColors feeds the vertices'
    // colours to a program that reads them.
    void drawTexturedColorList(bool withColors);
    /*! Makes room for vertexCount more coloured vertices: false (with an error line) when one draw cannot hold them. */
    bool reserveColored(uint32 vertexCount);
    void appendColoredIndices(const uint16* indices, uint32 indexCount, uint32 vertexCount);

    std::vector<std::unique_ptr<ShaderProgram>> programs;
    std::vector<BatchVertex> texturedVertices;
    std::vector<BatchVertexOpaque> opaqueVertices;
    std::vector<uint16> texturedIndices;
    uint32 texturedVertexCount;
    std::vector<path::TessellationData::ColoredTriangleVertex> coloredVertices;
    std::vector<uint16> coloredIndices;
    uint32 coloredVertexCount;
    SPTextureFrame currentFrame;
    GraphicsContext* currentContext;
    int32 boundTexture;
    int32 boundFramebuffer;
    bool colorArrayEnabled;
    bool texCoordArrayEnabled;
    const TransformationMatrix* projection;
    bool stencilEnabled;
    bool scissorEnabled;
    /*! Every quad in the textured colour list is white and opaque: it draws with the plain texture program. */
    bool texturedBatchIsWhite;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
