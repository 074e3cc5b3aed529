#ifndef COM_TESSARINE_CORE_PATH_VERTEXSTORE_H
#define COM_TESSARINE_CORE_PATH_VERTEXSTORE_H

#include <cstddef>
#include <memory>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class VertexStore
 Vertices of three double coordinates whose addresses stay valid until the
 store is emptied: the polygon tessellator keeps pointers to every vertex it
 is given or makes until the polygon ends. The store grows by blocks of at
 least the size it was made with and never moves a stored vertex; emptying
 keeps the blocks for the next polygons, so a path filled every frame
 stores its vertices without allocating.
 Main thread only.
*/
class VertexStore {
public:
    /*! A store whose blocks hold blockCoordinates coordinates (rounded up to whole vertices). */
    explicit VertexStore(std::size_t blockCoordinates);

    VertexStore(const VertexStore&) = delete;
    VertexStore& operator=(const VertexStore&) = delete;

    /*! Stores (x, y, z) and answers where: three consecutive doubles, valid until clear. */
    float64* add(float64 x, float64 y, float64 z);

    /*! Forgets every vertex; the blocks stay for reuse. */
    void clear();

    /*! The vertices stored since the last clear. */
    std::size_t size() const;

private:
    std::size_t blockVertices;
    std::vector<std::unique_ptr<float64[]>> blocks;
    // The block being filled, and the vertices it holds.
    std::size_t lastBlock;
    std::size_t usedInLastBlock;
    std::size_t count;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
