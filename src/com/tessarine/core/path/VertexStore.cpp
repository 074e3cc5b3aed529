/*
 * Hands out vertex slots from a list of equally sized blocks. Only the list of block pointers is
 * ever reallocated, so the coordinates stay where they are.
 */
#include "com/tessarine/core/path/VertexStore.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

// Rounds up to whole vertices, at least one: 7 coordinates give (7 + 2) / 3 = 3 vertices, 0 give
// 1.
VertexStore::VertexStore(std::size_t blockCoordinates)
    : blockVertices(blockCoordinates / 3 > 0 ? (blockCoordinates + 2) / 3 : 1), lastBlock(0), usedInLastBlock(0),
      count(0) {
    blocks.push_back(std::unique_ptr<float64[]>(new float64[blockVertices * 3]));
}

float64* VertexStore::add(float64 x, float64 y, float64 z) {
    if (usedInLastBlock == blockVertices) {
        ++lastBlock;
        // After a clear, the next block may already exist and is then refilled.
        if (lastBlock == blocks.size()) {
            blocks.push_back(std::unique_ptr<float64[]>(new float64[blockVertices * 3]));
        }
        usedInLastBlock = 0;
    }
    float64* vertex = blocks[lastBlock].get() + usedInLastBlock * 3;
    vertex[0] = x;
    vertex[1] = y;
    vertex[2] = z;
    ++usedInLastBlock;
    ++count;
    return vertex;
}

void VertexStore::clear() {
    lastBlock = 0;
    usedInLastBlock = 0;
    count = 0;
}

std::size_t VertexStore::size() const {
    return count;
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
