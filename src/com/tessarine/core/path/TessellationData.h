#ifndef COM_TESSARINE_CORE_PATH_TESSELLATIONDATA_H
#define COM_TESSARINE_CORE_PATH_TESSELLATIONDATA_H

#include <functional>
#include <memory>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

class TessellationData;
typedef std::shared_ptr<TessellationData> SPTessellationData;

/*!
 @class TessellationData
 The triangles of a filled or stroked path, ready for the batch renderers.

 GL draws 16-bit indices, so a result is a list of chunks: each chunk holds
 at most MAX_CHUNK_VERTICES vertices and indices that count from its own
 first vertex, three a triangle. A renderer draws (and uploads, and batches)
 chunk by chunk; a result of a typical path has a single chunk. A primitive
 that runs over the end of a chunk continues in the next one, which repeats
 the vertices its next triangle needs (a fan's hub, the previous vertices, a
 stroke's last edge), so every triangle lies wholly in one chunk.

 Each chunk fills one of two vertex lists: positions only when the result
 was made without a colour, coloured vertices when it was made with one
 (setColor converts between them when a cached result is asked for with or
 without a colour).

 The GL buffer names of a chunk are created, grown and written by the
 renderer, which also sets the deleter that lets them go: destroying the
 result passes every name it holds to that deleter. A copy of a result names
 no buffers and is marked changed, so it is uploaded into buffers of its own.

 Main thread only.
*/
class TessellationData {
public:
    /*! The most vertices one chunk holds: every index fits 16 bits. */
    static constexpr uint32 MAX_CHUNK_VERTICES = 65536;

    /*! Stroke caps. */
    enum Cap : int32 { CAP_BUTT = 0, CAP_ROUND = 1, CAP_SQUARE = 2 };
    /*! Stroke joins. */
    enum Join : int32 { JOIN_MITER = 0, JOIN_ROUND = 1, JOIN_BEVEL = 2 };

    /*! A vertex with a straight RGBA colour; 12 bytes, the layout the renderers read. */
    struct ColoredTriangleVertex {
        ColoredTriangleVertex(const Point2D& point, const Color4<unsigned char>& color);
        float32 x;
        float32 y;
        Color4<unsigned char> color;
    };

    /*! A run of vertices that 16-bit indices reach, and the GL buffers the renderer keeps for it. */
    struct Chunk {
        Chunk();
        std::vector<Point2D> vertices;
        std::vector<ColoredTriangleVertex> coloredVertices;
        std::vector<uint16> indices;
        /*! The index the next vertex added receives: the chunk's vertex count. */
        uint32 nextIndex;
        uint32 vertexBuffer;
        uint32 vertexBufferCapacity;
        uint32 indexBuffer;
        uint32 indexBufferCapacity;
    };

    /*! Lets one GL buffer name go (glDeleteBuffers on the renderer's context). */
    typedef std::function<void(uint32 bufferName)> BufferDeleter;

    /*! An empty result of one chunk, changed, width 1, butt cap, miter join. */
    TessellationData();

    /*!
     A deep copy of other's vertices, indices and stroke parameters. The copy
     names no GL buffers, has no deleter and is marked changed.
    */
    TessellationData(const TessellationData& other);
    TessellationData& operator=(const TessellationData&) = delete;

    /*! Passes every GL buffer name still held to the deleter. */
    ~TessellationData();

    /*!
     Empties the result for a new build: one empty chunk, changed. The lists
     keep their room, the chunks their GL buffer names; the stroke parameters
     stay.
    */
    void reset();

    /*!
     Makes result an empty result to build into: the one it holds reset
     (keeping its room and its buffers), or a new one.
    */
    static void resetOrCreate(SPTessellationData& result);

    /*!
     Brings the vertices to the colour asked for. With a colour: positions
     become coloured vertices of that colour when there are none, and coloured
     vertices of another colour take it. Without one: the positions are filled
     from the coloured vertices when there are none. A result whose vertices
     this rewrites is marked changed, so the renderer uploads it again.
    */
    void setColor(const Color4<unsigned char>* color);

    /*! The chunks in use, at least one. */
    uint32 getChunkCount() const;
    /*! A chunk in use; an index beyond them throws IllegalArgumentException. */
    const Chunk& getChunk(uint32 index) const;
    /*! For the renderer's buffer names and capacities. */
    Chunk& getChunk(uint32 index);

    /*! The vertices of every chunk, repeated ones included. */
    uint32 getVertexCount() const;
    /*! The indices of every chunk. */
    uint32 getIndexCount() const;

    /*! Whether the lists changed since the result was last handed out. */
    bool isChanged() const;
    void setChanged(bool changed);

    /*! The deleter of the GL buffer names the renderer stores in the chunks. */
    void setBufferDeleter(const BufferDeleter& deleter);

    float32 getWidth() const;
    int32 getCap() const;
    int32 getJoin() const;
    void setStrokeParameters(float32 width, int32 cap, int32 join);

    // Building, for the tessellators.

    /*!
     Makes room for count more vertices (at most MAX_CHUNK_VERTICES) in the
     current chunk: when they do not fit, the next chunk becomes current.
     Answers true when it started a chunk: the caller then adds again the
     earlier vertices its next triangles refer to.
    */
    bool reserveVertices(uint32 count);

    /*! Adds a vertex (coloured when color is not null) to the current chunk and answers its index there. */
    uint32 addVertex(const Point2D& point, const Color4<unsigned char>* color);

    /*! Adds a triangle of indices of the current chunk. */
    void addTriangle(uint32 a, uint32 b, uint32 c);

    /*! Adds one index to the current chunk (the general tessellator's primitives arrive vertex by vertex). */
    void addIndex(uint32 index);

    /*! The index the next vertex of the current chunk receives. */
    uint32 getNextIndex() const;

private:
    Chunk& current();
    void releaseBuffers();

    std::vector<Chunk> chunks;
    uint32 chunksInUse;
    bool changed;
    float32 width;
    int32 cap;
    int32 join;
    BufferDeleter bufferDeleter;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
