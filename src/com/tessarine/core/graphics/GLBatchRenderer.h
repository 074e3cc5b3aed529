#ifndef COM_TESSARINE_CORE_GRAPHICS_GLBATCHRENDERER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLBATCHRENDERER_H

#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/BatchVertex.h"
#include "com/tessarine/core/graphics/ContentEdge.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/core/graphics/QuadEdges.h"
#include "com/tessarine/core/graphics/VertexExtent.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class GLBatchRenderer
 What the OpenGL ES 2.0 and 1.1 batch renderers do alike: the queue. Textured
 quads and coloured triangles gather, already transformed on the CPU, in three
 lists (textured with colour, opaque textured, coloured); indices are rebased
 as they are appended, and a list is handed to the renderer's submission when
 something forces a flush (another texture, the other textured list, a size
 limit, an explicit flush). Also caches the GL state both APIs set alike (bound
 texture and framebuffer, the stencil test, colour writes). Each API's
 renderer only submits a list (programs or client arrays) and keeps its own
 state.

 Every draw request passes here, queued or drawn at once, so this is where
 the current context's target is told where its drawings reach
 (PaintedTarget): each request's vertices, mapped to device space, unless it
 writes no colour (colour writes off, or a colour of transparent black,
 which leaves a transparent pixel as it is in every blending).

 Main thread only, with the GL context current.
*/
class GLBatchRenderer : public GraphicsContext::DirtyListener {
public:
    /*!
     @class PaintedTarget
     Where the draws of the renderer's current context land: told the device-space extent of every draw request
     that writes colour, so that it knows where its target may hold anything but transparent black.
    */
    class PaintedTarget {
    public:
        virtual ~PaintedTarget() = default;
        virtual void reached(const VertexExtent& extent) = 0;
    };

    /*! A list flushes once it holds more indices than this; every index then stays below 65,536. */
    static const uint32 MAX_QUEUED_INDICES = 60000;
    /*! The most vertices one list draws: what 16-bit indices reach. */
    static const uint32 MAX_LIST_VERTICES = 65536;

    GLBatchRenderer(const GLBatchRenderer&) = delete;
    GLBatchRenderer& operator=(const GLBatchRenderer&) = delete;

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
    /*!
     The same with the source's and the destination's edges: quads that share an edge given alike meet without a
     gap or an overlap wherever matrix keeps the axes.
    */
    void addTexturedQuad(const SPTextureFrame& frame, const TransformationMatrix& matrix, const QuadEdges& source,
                         const QuadEdges& destination, const uint8* color, bool opaque);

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

    void flushTextured();
    void flushColoredTriangles();
    /*! The textured lists, then the coloured one. */
    void flush();
    /*! Empties every list without drawing. */
    void discardBatches();

    /*! Draws a tessellation's coloured vertices at once, bypassing the lists. */
    void drawColoredTriangles(const path::TessellationData& tessellation);
    /*! Draws coloured triangles at once, bypassing the lists. */
    void drawColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, const uint16* indices,
                              uint32 indexCount);
    /*! Draws bare x, y pairs at once in one colour (RGBA8). */
    void drawSolid(const float32* positions, const uint16* indices, uint32 indexCount, const uint8* color);
    /*!
     Draws a tessellation from GL buffers, chunk by chunk: in one colour (RGBA8) from its positions, or with its
     coloured vertices when color is null.
    */
    void drawTessellation(path::TessellationData& tessellation, const uint8* color);

    void bindTexture(uint32 name);
    void setStencilEnabled(bool enabled);
    bool isStencilEnabled() const { return stencilEnabled; }
    /*! Colour writes on or off (glColorMask): a draw with them off marks only the stencil buffer. */
    void setColorWrites(bool on);

    /*! The target the draws from here on land on, told where each reaches; null: none is told. */
    void setPaintedTarget(PaintedTarget* target) { paintedTarget = target; }
    PaintedTarget* getPaintedTarget() const { return paintedTarget; }
    /*!
     Vertices of the draws from here on are in user space, which matrix (copied) maps to device space; null: in
     device space. The queued lists are always in device space: nothing is queued in user space.
    */
    void setUserSpace(const TransformationMatrix* matrix);

    /*! The context now current; not owned (a context clears itself when it goes). */
    virtual void setGraphicsContext(GraphicsContext* context);
    GraphicsContext* getGraphicsContext() const { return currentContext; }

    int32 getBoundFramebuffer() const { return boundFramebuffer; }
    void setBoundFramebuffer(int32 framebuffer) { boundFramebuffer = framebuffer; }
    int32 getBoundTexture() const { return boundTexture; }
    void setBoundTexture(int32 texture) { boundTexture = texture; }

    uint32 getQueuedTexturedIndexCount() const { return static_cast<uint32>(texturedIndices.size()); }
    uint32 getQueuedColoredIndexCount() const { return static_cast<uint32>(coloredIndices.size()); }
    uint32 getTexturedVertexCount() const { return texturedVertexCount; }

    /*!
     Whether every textured list is drawn clamped to its picture's edge
     (ContentEdge), not only one that samples up to it (false, the default).
     The choice keeps every picture; a test draws with and without it and
     compares.
    */
    void setClampingEveryList(bool clamping) { clampingEveryList = clamping; }

protected:
    /*!
     A queued textured list as a renderer submits it: its vertices, the shared indices, the texture, and where
     sampling the texture stops (the edge of its picture), which matters only when reachesEdge: some quad's
     coordinates run past the centres of the picture's last texels in a texture larger than the picture.
    */
    template <typename Vertex> struct QueuedQuads {
        const Vertex* vertices;
        const uint16* indices;
        uint32 indexCount;
        uint32 texture;
        ContentEdge edge;
        bool reachesEdge;
    };

    GLBatchRenderer();

    /*! One user of a shared renderer fewer: the last one destroys it. */
    static void releaseShared(GLBatchRenderer*& instance, uint32& useCount);

    /*! What drawColoredTriangles, drawSolid and drawTessellation draw, with the API's calls. */
    virtual void submitColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices,
                                        const uint16* indices, uint32 indexCount) = 0;
    virtual void submitSolid(const float32* positions, const uint16* indices, uint32 indexCount,
                             const uint8* color) = 0;
    virtual void submitTessellation(path::TessellationData& tessellation, const uint8* color) = 0;

    /*!
     Tells the painted target that a draw reached the extent that addTo (a function of a VertexExtent&) adds up,
     in the space of the draws (user space when set), unless the draw paints nothing: there is no target, colour
     writes are off, or color (RGBA8; null: the vertices' own) is transparent black. addTo runs only when the
     target is told.
    */
    template <typename AddTo> void reached(const AddTo& addTo, const uint8* color) {
        if (paintedTarget != nullptr && colorWrites && !isTransparentBlack(color)) {
            VertexExtent extent;
            addTo(extent);
            tell(extent);
        }
    }

    /*! Draws the textured colour list; allWhite: every quad in it is white and opaque. */
    virtual void drawTexturedList(const QueuedQuads<BatchVertex>& quads, bool allWhite) = 0;
    /*! Draws the opaque list, with blending off. */
    virtual void drawOpaqueList(const QueuedQuads<BatchVertexOpaque>& quads) = 0;

    /*! Whether the textured colour list holds quads and has a texture to draw them with. */
    bool hasTexturedColorList() const { return !texturedVertices.empty() && currentFrame; }
    QueuedQuads<BatchVertex> texturedColorList() const;
    void clearTexturedLists();

    int32 boundTexture;
    int32 boundFramebuffer;
    bool stencilEnabled;
    bool colorWrites;

private:
    /*! Makes room for vertexCount more coloured vertices: false (with an error line) when one draw cannot hold them. */
    bool reserveColored(uint32 vertexCount);
    void appendColoredIndices(const uint16* indices, uint32 indexCount, uint32 vertexCount);
    static bool isTransparentBlack(const uint8* color);
    void tell(const VertexExtent& extent);
    /*! Appends coloured triangles to their list, unmarked: the caller told the painted target. */
    void queueColored(const path::TessellationData::ColoredTriangleVertex* vertices, uint32 vertexCount,
                      const uint16* indices, uint32 indexCount);

    std::vector<BatchVertex> texturedVertices;
    std::vector<BatchVertexOpaque> opaqueVertices;
    std::vector<uint16> texturedIndices;
    uint32 texturedVertexCount;
    std::vector<path::TessellationData::ColoredTriangleVertex> coloredVertices;
    std::vector<uint16> coloredIndices;
    uint32 coloredVertexCount;
    SPTextureFrame currentFrame;
    GraphicsContext* currentContext;
    PaintedTarget* paintedTarget;
    bool inUserSpace;
    TransformationMatrix userSpace;
    /*! Every quad in the textured colour list is white and opaque. */
    bool texturedBatchIsWhite;
    /*! The edge of the current frame's picture, and whether a queued quad samples up to it (QueuedQuads). */
    ContentEdge currentEdge;
    bool texturedBatchReachesEdge;
    /*! See setClampingEveryList. */
    bool clampingEveryList;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
