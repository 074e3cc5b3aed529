#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_BATCHRENDERER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_BATCHRENDERER_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GLBatchRenderer.h"
#include "com/tessarine/core/graphics/gles2/ShaderProgram.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class BatchRenderer
 Turns the OpenGL ES 2.0 contexts' draw requests into few draw calls: the
 queue (GLBatchRenderer) gathers textured quads and coloured triangles, this
 class draws its lists with shader programs, and flushes when the context
 changes state. Owns the ten shader programs and caches the GL state it sets.
 All contexts of the process share one renderer (getInstance /
 releaseInstance).

 Main thread only, with the GL context current.
*/
class BatchRenderer : public GLBatchRenderer {
public:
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

    /*! Puts the GL state the renderer works in: blending (ONE, ONE_MINUS_SRC_ALPHA), no depth test, no culling. */
    void initGLState();
    void createPrograms();
    void deletePrograms();

    /*! The matrix (16 floats, column-major) every draw sends as projection; owned by the context that sets it. */
    void setProjectionMatrix(const TransformationMatrix* matrix);
    const TransformationMatrix* getProjectionMatrix() const { return projection; }

    /*! Draws four corners (quad order) of texture at once with the tinted-texture program in (a, a, a, a). */
    void drawTintedQuad(const BatchVertexOpaque* quad, uint32 texture, float32 alpha);
    /*! Draws four corners (quad order) of an opaque texture at once, with blending off. */
    void drawOpaqueQuad(const BatchVertexOpaque* quad, uint32 texture);

    /*! Draws the textured colour list with the alpha-tested program, discarding texels of alpha ≤ alphaValue. */
    void flushTexturedAlphaTested(float32 alphaValue);

    /*!
     Fills bare x, y pairs (device space) with pattern; modelMatrix takes the positions into the pattern's own
     space, where one period is the picture's own size (the frame's rect divided by its scale) from the origin.
     A side that does not repeat shows the picture once, from 0 up to its edge, and nothing past it.
    */
    void drawPattern(const float32* vertices, const uint16* indices, uint32 indexCount, const SPTextureFrame& pattern,
                     int32 repetition, const TransformationMatrix& modelMatrix, float32 alpha);

    /*! The part of the texture a pattern frame occupies, as texture coordinates, without the texture's padding. */
    static void patternCoordBounds(const TextureFrame& frame, float32& u, float32& v);

    /*! A width or height of 0 turns scissoring off. */
    void setScissorRect(const Rectangle& rectangle);
    bool isScissorEnabled() const { return scissorEnabled; }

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
    /*! WebGL's delegate set GL to the 2D baseline behind the renderer's back: what it cached holds no more. */
    void onGLTakenBack() override;

    /*! A program of ProgramSources::ProgramIndex, selected and given the projection. */
    ShaderProgram& useProgram(uint32 index);

protected:
    void submitColoredTriangles(const path::TessellationData::ColoredTriangleVertex* vertices, const uint16* indices,
                                uint32 indexCount) override;
    void submitSolid(const float32* vertices, const uint16* indices, uint32 indexCount, const uint8* color) override;
    /*!
     @method submitTessellation
     Draws a tessellation from GL buffers, chunk by chunk: in one colour (RGBA8) from its positions, or with its
     coloured vertices when color is null. Uploads a chunk that changed or has no buffers yet, into buffers the
     renderer creates and grows; the tessellation's buffer deleter lets them go.
    */
    void submitTessellation(path::TessellationData& tessellation, const uint8* color) override;

    /*! Images drawn at full opacity (allWhite) take the plain texture program. */
    void drawTexturedList(const QueuedQuads<BatchVertex>& quads, bool allWhite) override;
    void drawOpaqueList(const QueuedQuads<BatchVertexOpaque>& quads) override;

private:
    BatchRenderer();

    void setColorArrayEnabled(bool enabled);
    void setTexCoordArrayEnabled(bool enabled);
    // Selects the plain program, or the clamped one sampling no further than edge when the quads reach it, and
    // binds texture.
    ShaderProgram& useSampling(uint32 plain, uint32 clamped, uint32 texture, const ContentEdge& edge,
                               bool reachesEdge);
    // Draws the textured colour list with the selected program and bound texture; withColors feeds the vertices'
    // colours to a program that reads them.
    void drawTexturedColorList(const QueuedQuads<BatchVertex>& quads, bool withColors);
    // Draws opaque textured triangles with blending off, with the selected program and bound texture.
    void drawOpaque(const BatchVertexOpaque* vertices, const uint16* indices, uint32 indexCount);
    // Draws textured triangles without vertex colours with the selected program and bound texture.
    void drawUncolored(const BatchVertexOpaque* vertices, const uint16* indices, uint32 indexCount);

    std::vector<std::unique_ptr<ShaderProgram>> programs;
    bool colorArrayEnabled;
    bool texCoordArrayEnabled;
    const TransformationMatrix* projection;
    bool scissorEnabled;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
