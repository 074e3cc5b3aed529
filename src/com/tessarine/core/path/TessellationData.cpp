/*
 * Stores triangles as a list of chunks that is filled at its end and reused from build to build. A
 * builder first reserves room, which may move it on to another chunk, then adds vertices and uses
 * the indices it gets back for triangles in that same chunk. Chunks past chunksInUse are empty
 * spares that keep their memory and buffer names for a later, larger build. The changed flag tells
 * the renderer when the lists need uploading again.
 */
#include "com/tessarine/core/path/TessellationData.h"

#include <string>

#include "com/tessarine/core/IllegalArgumentException.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// The room a new result starts with: a few shapes' worth.
const std::size_t initialVertices = 200;
const std::size_t initialIndices = 200;

bool sameColor(const Color4<unsigned char>& a, const Color4<unsigned char>& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TessellationData::ColoredTriangleVertex::ColoredTriangleVertex(const Point2D& point, const Color4<unsigned char>& color)
    : x(point.x), y(point.y), color(color) {
}

// A buffer name of 0 stands for no buffer, which releaseBuffers relies on.
TessellationData::Chunk::Chunk()
    : nextIndex(0), vertexBuffer(0), vertexBufferCapacity(0), indexBuffer(0), indexBufferCapacity(0) {
}

TessellationData::TessellationData() : chunks(1), chunksInUse(1), changed(true), width(1.0f), cap(0), join(0) {
    chunks[0].vertices.reserve(initialVertices);
    chunks[0].indices.reserve(initialIndices);
}

// Spare chunks are not copied, only those in use.
TessellationData::TessellationData(const TessellationData& other)
    : chunks(other.chunks.begin(), other.chunks.begin() + other.chunksInUse), chunksInUse(other.chunksInUse),
      changed(true), width(other.width), cap(other.cap), join(other.join) {
    // The source's buffers stay the source's: a copy is uploaded into its own.
    for (Chunk& chunk : chunks) {
        chunk.vertexBuffer = 0;
        chunk.vertexBufferCapacity = 0;
        chunk.indexBuffer = 0;
        chunk.indexBufferCapacity = 0;
    }
}

TessellationData::~TessellationData() {
    releaseBuffers();
}

// Walks the spare chunks too, since reset leaves buffer names in them. The names are not zeroed
// here, so a second call would pass them to the deleter again; the destructor is the only caller.
void TessellationData::releaseBuffers() {
    if (!bufferDeleter) {
        return;
    }
    for (const Chunk& chunk : chunks) {
        if (chunk.vertexBuffer != 0) {
            bufferDeleter(chunk.vertexBuffer);
        }
        if (chunk.indexBuffer != 0) {
            bufferDeleter(chunk.indexBuffer);
        }
    }
}

void TessellationData::reset() {
    // Chunks beyond chunksInUse were emptied by an earlier reset, so only those in use need
    // clearing.
    for (uint32 i = 0; i < chunksInUse; ++i) {
        chunks[i].vertices.clear();
        chunks[i].coloredVertices.clear();
        chunks[i].indices.clear();
        chunks[i].nextIndex = 0;
    }
    chunksInUse = 1;
    changed = true;
}

void TessellationData::resetOrCreate(SPTessellationData& result) {
    if (result) {
        result->reset();
    } else {
        result = std::make_shared<TessellationData>();
    }
}

void TessellationData::setColor(const Color4<unsigned char>* color) {
    for (uint32 i = 0; i < chunksInUse; ++i) {
        Chunk& chunk = chunks[i];
        if (color != nullptr) {
            // The positions stay beside the coloured copies, so a chunk can hold both lists
            // afterwards.
            if (chunk.coloredVertices.empty() && !chunk.vertices.empty()) {
                chunk.coloredVertices.reserve(chunk.vertices.size());
                for (const Point2D& point : chunk.vertices) {
                    chunk.coloredVertices.emplace_back(point, *color);
                }
                // Only the first vertex's colour is compared, which relies on the whole chunk
                // having one colour.
                changed = true;
            } else if (!chunk.coloredVertices.empty() && !sameColor(chunk.coloredVertices.front().color, *color)) {
                for (ColoredTriangleVertex& vertex : chunk.coloredVertices) {
                    vertex.color = *color;
                }
                changed = true;
            }
        } else if (chunk.vertices.empty() && !chunk.coloredVertices.empty()) {
            chunk.vertices.reserve(chunk.coloredVertices.size());
            for (const ColoredTriangleVertex& vertex : chunk.coloredVertices) {
                chunk.vertices.emplace_back(vertex.x, vertex.y);
            }
            changed = true;
        }
    }
}

uint32 TessellationData::getChunkCount() const {
    return chunksInUse;
}

const TessellationData::Chunk& TessellationData::getChunk(uint32 index) const {
    if (index >= chunksInUse) {
        QPLX_THROW(IllegalArgumentException, "The chunk " + std::to_string(index) + " is beyond the " +
                                                 std::to_string(chunksInUse) + " chunks of the result.");
    }
    return chunks[index];
}

TessellationData::Chunk& TessellationData::getChunk(uint32 index) {
    // Shares the const overload's range check; the cast is valid because this object is itself not
    // const.
    return const_cast<Chunk&>(static_cast<const TessellationData&>(*this).getChunk(index));
}

uint32 TessellationData::getVertexCount() const {
    uint32 count = 0;
    for (uint32 i = 0; i < chunksInUse; ++i) {
        // Counts by nextIndex because a chunk may hold its vertices in either list, or in both
        // after setColor, where adding the sizes would count them twice.
        count += chunks[i].nextIndex;
    }
    return count;
}

uint32 TessellationData::getIndexCount() const {
    uint32 count = 0;
    for (uint32 i = 0; i < chunksInUse; ++i) {
        count += static_cast<uint32>(chunks[i].indices.size());
    }
    return count;
}

bool TessellationData::isChanged() const {
    return changed;
}

void TessellationData::setChanged(bool value) {
    changed = value;
}

void TessellationData::setBufferDeleter(const BufferDeleter& deleter) {
    bufferDeleter = deleter;
}

float32 TessellationData::getWidth() const {
    return width;
}

int32 TessellationData::getCap() const {
    return cap;
}

int32 TessellationData::getJoin() const {
    return join;
}

void TessellationData::setStrokeParameters(float32 newWidth, int32 newCap, int32 newJoin) {
    width = newWidth;
    cap = newCap;
    join = newJoin;
}

bool TessellationData::reserveVertices(uint32 count) {
    // The limit itself still fits: at nextIndex 65533 a count of 3 gives 65536, whose last index
    // is 65535, while a count of 4 moves on to the next chunk.
    if (current().nextIndex + count <= MAX_CHUNK_VERTICES) {
        return false;
    }
    // A spare chunk is used before the list grows. Growing may move the chunks, so a Chunk
    // reference taken earlier must not be used after this call.
    if (chunksInUse == chunks.size()) {
        chunks.emplace_back();
    }
    ++chunksInUse;
    return true;
}

// Does not check the limit, so reserveVertices must come first. A chunk's vertices must be added
// all with a colour or all without, or the returned index no longer matches the position in either
// list.
uint32 TessellationData::addVertex(const Point2D& point, const Color4<unsigned char>* color) {
    Chunk& chunk = current();
    if (color != nullptr) {
        chunk.coloredVertices.emplace_back(point, *color);
    } else {
        chunk.vertices.push_back(point);
    }
    return chunk.nextIndex++;
}

void TessellationData::addTriangle(uint32 a, uint32 b, uint32 c) {
    std::vector<uint16>& indices = current().indices;
    // The cast keeps only the low 16 bits: 65535 survives, 65536 would become 0. Reserving before
    // adding keeps indices in range.
    indices.push_back(static_cast<uint16>(a));
    indices.push_back(static_cast<uint16>(b));
    indices.push_back(static_cast<uint16>(c));
}

void TessellationData::addIndex(uint32 index) {
    current().indices.push_back(static_cast<uint16>(index));
}

uint32 TessellationData::getNextIndex() const {
    return chunks[chunksInUse - 1].nextIndex;
}

TessellationData::Chunk& TessellationData::current() {
    // chunksInUse starts at 1 and reset returns it to 1, so the subtraction cannot wrap.
    return chunks[chunksInUse - 1];
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
