#ifndef TESTS_SUPPORT_TESSELLATIONASSERTIONS_H
#define TESTS_SUPPORT_TESSELLATIONASSERTIONS_H

#include <gtest/gtest.h>

#include <cmath>

#include "com/tessarine/core/path/TessellationData.h"

namespace pathtests {

using com::tessarine::core::Point2D;
using com::tessarine::core::path::TessellationData;

/*! The position of a vertex of a chunk, from whichever list the chunk fills. */
inline Point2D vertexAt(const TessellationData::Chunk& chunk, unsigned index) {
    if (!chunk.coloredVertices.empty()) {
        return Point2D(chunk.coloredVertices[index].x, chunk.coloredVertices[index].y);
    }
    return chunk.vertices[index];
}

/*! The vertices a chunk holds. */
inline std::size_t vertexCount(const TessellationData::Chunk& chunk) {
    return chunk.coloredVertices.empty() ? chunk.vertices.size() : chunk.coloredVertices.size();
}

/*!
 Checks that every chunk holds at most 65,536 vertices, as many as its next
 index says, whole triangles and only indices of its own vertices.
*/
inline ::testing::AssertionResult WellFormed(const TessellationData& result) {
    for (unsigned c = 0; c < result.getChunkCount(); ++c) {
        const TessellationData::Chunk& chunk = result.getChunk(c);
        const std::size_t count = vertexCount(chunk);
        if (count > TessellationData::MAX_CHUNK_VERTICES || count != chunk.nextIndex || chunk.indices.size() % 3 != 0) {
            return ::testing::AssertionFailure() << "chunk " << c << " holds " << count << " vertices, next index "
                                                 << chunk.nextIndex << ", " << chunk.indices.size() << " indices";
        }
        for (std::size_t i = 0; i < chunk.indices.size(); ++i) {
            if (chunk.indices[i] >= count) {
                return ::testing::AssertionFailure() << "index " << i << " of chunk " << c << " is " << chunk.indices[i]
                                                     << " of " << count << " vertices";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

/*! The area the triangles cover, counting overlaps twice. */
inline double coveredArea(const TessellationData& result) {
    double area = 0;
    for (unsigned c = 0; c < result.getChunkCount(); ++c) {
        const TessellationData::Chunk& chunk = result.getChunk(c);
        for (std::size_t i = 0; i + 2 < chunk.indices.size(); i += 3) {
            const Point2D a = vertexAt(chunk, chunk.indices[i]);
            const Point2D b = vertexAt(chunk, chunk.indices[i + 1]);
            const Point2D p = vertexAt(chunk, chunk.indices[i + 2]);
            area += std::fabs((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / 2;
        }
    }
    return area;
}

inline std::size_t triangleCount(const TessellationData& result) {
    return result.getIndexCount() / 3;
}

} // namespace pathtests

#endif
