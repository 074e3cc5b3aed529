/*
 * Checks the container that tessellation results are stored in, and the vertex pool behind it. The
 * tests follow vertices as they are added, recoloured, split over chunks and reset, and watch the
 * changed flag, which they clear by hand before each step whose effect on it matters. Several
 * tests keep a reference or pointer into a chunk across calls, so they also check that storage is
 * reused in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/path/TessellationData.h"
#include "com/tessarine/core/path/VertexStore.h"

using com::tessarine::core::Color4;
using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::Point2D;
using com::tessarine::core::path::TessellationData;
using com::tessarine::core::path::VertexStore;

namespace {

const Color4<unsigned char> red(255, 0, 0, 255);
const Color4<unsigned char> green(0, 255, 0, 255);

void addTriangle(TessellationData& data, const Color4<unsigned char>* color) {
    // The index returned counts within the current chunk, so first + 1 and first + 2 are right
    // only while all three vertices land in the same chunk, as they do in these small results.
    const unsigned first = data.addVertex(Point2D(0, 0), color);
    data.addVertex(Point2D(1, 0), color);
    data.addVertex(Point2D(0, 1), color);
    data.addTriangle(first, first + 1, first + 2);
}

} // namespace

TEST(TessellationDataTest, SetColorConvertsBetweenTheVertexLists) {
    TessellationData data;
    addTriangle(data, nullptr);
    data.setChanged(false);
    // The vertices have no colour yet, so nothing is converted and the flag stays clear.
    data.setColor(nullptr);
    EXPECT_FALSE(data.isChanged());

    data.setColor(&red);
    // The reference is read again after the next setColor calls, which works because recolouring
    // rewrites the vertices of this same chunk.
    const TessellationData::Chunk& chunk = data.getChunk(0);
    ASSERT_EQ(3u, chunk.coloredVertices.size());
    EXPECT_EQ(1.0f, chunk.coloredVertices[1].x);
    EXPECT_EQ(255, chunk.coloredVertices[1].color.r);
    EXPECT_TRUE(data.isChanged());

    data.setChanged(false);
    data.setColor(&red);
    EXPECT_FALSE(data.isChanged());
    data.setColor(&green);
    EXPECT_EQ(255, chunk.coloredVertices[2].color.g);
    EXPECT_TRUE(data.isChanged());

    TessellationData coloured;
    addTriangle(coloured, &green);
    coloured.setColor(nullptr);
    ASSERT_EQ(3u, coloured.getChunk(0).vertices.size());
    EXPECT_EQ(1.0f, coloured.getChunk(0).vertices[2].y);
}

TEST(TessellationDataTest, ResetKeepsBuffersAndCopiesNameNone) {
    std::vector<unsigned> deleted;
    {
        TessellationData data;
        data.setStrokeParameters(3, TessellationData::CAP_ROUND, TessellationData::JOIN_BEVEL);
        addTriangle(data, nullptr);
        data.getChunk(0).vertexBuffer = 5;
        data.getChunk(0).indexBuffer = 6;
        // The deleter writes to a vector declared outside the block, since it runs when data is
        // destroyed at the block's end.
        data.setBufferDeleter([&deleted](unsigned name) { deleted.push_back(name); });
        data.setChanged(false);

        const TessellationData copy(data);
        EXPECT_TRUE(copy.isChanged());
        EXPECT_EQ(0u, copy.getChunk(0).vertexBuffer);
        EXPECT_EQ(3u, copy.getVertexCount());
        EXPECT_EQ(3.0f, copy.getWidth());
        EXPECT_EQ(TessellationData::JOIN_BEVEL, copy.getJoin());

        data.reset();
        EXPECT_TRUE(data.isChanged());
        EXPECT_EQ(0u, data.getVertexCount());
        EXPECT_EQ(0u, data.getNextIndex());
        EXPECT_EQ(5u, data.getChunk(0).vertexBuffer);
        EXPECT_EQ(TessellationData::CAP_ROUND, data.getCap());
        EXPECT_THROW(data.getChunk(1), IllegalArgumentException);
    }
    // The copy had no names to delete; the source's go when it does.
    EXPECT_EQ((std::vector<unsigned>{5, 6}), deleted);
}

TEST(TessellationDataTest, ChunksStartWhenVerticesWouldNotFit) {
    TessellationData data;
    // False means that no new chunk was started: an empty chunk takes exactly MAX_CHUNK_VERTICES.
    EXPECT_FALSE(data.reserveVertices(TessellationData::MAX_CHUNK_VERTICES));
    for (unsigned i = 0; i < TessellationData::MAX_CHUNK_VERTICES - 1; ++i) {
        data.addVertex(Point2D(0, 0), nullptr);
    }
    // One place is left, so a single vertex still fits. Once it is added the chunk is full, and
    // the next reserve opens chunk 1, where indices start again at 0.
    EXPECT_FALSE(data.reserveVertices(1));
    data.addVertex(Point2D(0, 0), nullptr);
    EXPECT_TRUE(data.reserveVertices(1));
    EXPECT_EQ(2u, data.getChunkCount());
    EXPECT_EQ(0u, data.addVertex(Point2D(1, 1), nullptr));

    // A reset result reuses its chunks.
    const std::vector<Point2D>* second = &data.getChunk(1).vertices;
    data.reset();
    EXPECT_EQ(1u, data.getChunkCount());
    data.reserveVertices(TessellationData::MAX_CHUNK_VERTICES + 0);
    for (unsigned i = 0; i < 10; ++i) {
        data.addVertex(Point2D(0, 0), nullptr);
    }
    // Chunk 0 holds 10 vertices, and 10 + MAX_CHUNK_VERTICES - 5 is five too many, so the second
    // chunk is taken up again.
    data.reserveVertices(TessellationData::MAX_CHUNK_VERTICES - 5);
    EXPECT_EQ(second, &data.getChunk(1).vertices);
    EXPECT_TRUE(data.getChunk(1).vertices.empty());
}

TEST(TessellationDataTest, StoredVerticesNeverMove) {
    VertexStore store(6);
    double* first = store.add(1, 2, 3);
    std::vector<double*> added;
    for (int i = 0; i < 100; ++i) {
        added.push_back(store.add(i, i, i));
    }
    EXPECT_EQ(101u, store.size());
    EXPECT_EQ(1.0, first[0]);
    EXPECT_EQ(3.0, first[2]);
    EXPECT_EQ(99.0, added[99][1]);
    store.clear();
    EXPECT_EQ(0u, store.size());
    // The blocks are kept for the next polygon.
    EXPECT_EQ(first, store.add(4, 5, 6));
    store.add(7, 8, 9);
    // After clear the slots are handed out in their first order: first, added[0], added[1]. This
    // is the third add, so it gets added[1].
    EXPECT_EQ(added[1], store.add(0, 0, 0));
}
