#ifndef COM_TESSARINE_CORE_GRAPHICS_VERTEXEXTENT_H
#define COM_TESSARINE_CORE_GRAPHICS_VERTEXEXTENT_H

#include <cstddef>

#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class VertexExtent
 The smallest and largest x and y of a draw's vertices, kept apart rather
 than as an origin and a size: a far vertex (-1e30) leaves the other end as
 exact as it was. Infinite coordinates are kept as they are; a coordinate
 that is not a number makes the extent unbounded, since where GL puts such a
 vertex is not known. Empty until a vertex is added. A plain value.
*/
class VertexExtent {
public:
    /*! Empty. */
    VertexExtent();
    /*! From its extremes (an extremity that is not a number makes it unbounded). */
    VertexExtent(float32 minX, float32 minY, float32 maxX, float32 maxY);

    void add(float32 x, float32 y);
    /*! Adds count vertices of any type whose first two members are float x and y. */
    template <typename Vertex> void addVertices(const Vertex* vertices, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            add(vertices[i].x, vertices[i].y);
        }
    }
    /*! Adds count x, y pairs. */
    void addPairs(const float32* pairs, std::size_t count);
    /*! Adds the x, y pairs that count indices name. */
    void addIndexedPairs(const float32* pairs, const uint16* indices, std::size_t count);
    /*! Adds the vertices that count indices name. */
    template <typename Vertex> void addIndexed(const Vertex* vertices, const uint16* indices, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            add(vertices[indices[i]].x, vertices[indices[i]].y);
        }
    }

    /*! Holds every point that matrix maps a point of this extent to (its corners mapped, for an affine matrix). */
    VertexExtent mappedBy(const TransformationMatrix& matrix) const;

    bool isEmpty() const { return !unbounded && !(maxX >= minX && maxY >= minY); }
    /*! A coordinate was not a number: the vertices may be anywhere. */
    bool isUnbounded() const { return unbounded; }
    float32 getMinX() const { return minX; }
    float32 getMinY() const { return minY; }
    float32 getMaxX() const { return maxX; }
    float32 getMaxY() const { return maxY; }

private:
    float32 minX;
    float32 minY;
    float32 maxX;
    float32 maxY;
    bool unbounded;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
