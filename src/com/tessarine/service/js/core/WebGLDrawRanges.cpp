/*
 * Works out whether a draw stays inside its buffers. It mirrors what GL was told: buffer sizes,
 * copies of index data and the attribute locations of linked programs. From these, arrays gives
 * the number of vertices the enabled arrays can supply, and elementsFit checks an index range
 * against such a number. Changes that can affect the vertex count raise version, which makes
 * arrays compute again; the largest index of a range is cached per buffer and dropped when the
 * buffer's bytes change.
 */
#include "com/tessarine/service/js/core/WebGLDrawRanges.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "com/tessarine/service/js/core/WebGLStateDefender.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The bytes of one component of an array of type; 0 for a type vertexAttribPointer refuses.
uint64 componentBytes(uint32 type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    case GL_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// How many vertices pointer finds whole in a buffer of bufferSize bytes.
uint64 wholeVertices(const WebGLStateDefender::AttribPointer& pointer, uint64 bufferSize) {
    // A negative size becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const uint64 element = static_cast<uint64>(std::max(pointer.size, 0)) * componentBytes(pointer.type);
    if (element == 0 || pointer.offset < 0 || pointer.stride < 0) {
        return 0;
    }
    const uint64 stride = pointer.stride != 0 ? static_cast<uint64>(pointer.stride) : element;
    const uint64 first = static_cast<uint64>(pointer.offset);
    // Checked before the subtraction below, which would wrap around if the first vertex did not
    // fit.
    if (first + element > bufferSize) {
        return 0;
    }
    // The last vertex needs its element but not a full stride. With three floats (12 bytes),
    // offset 4, stride 16 and 48 bytes: (48 - 4 - 12) / 16 + 1 = 3, the third vertex ending
    // exactly at byte 48.
    return (bufferSize - first - element) / stride + 1;
}

template <typename Index> uint32 largestOf(const uint8* bytes, uint32 count) {
    Index largest = 0;
    for (uint32 index = 0; index < count; ++index) {
        Index value;
        // Copied rather than read through a cast pointer, since the bytes may not be aligned for
        // Index.
        std::memcpy(&value, bytes + static_cast<size_t>(index) * sizeof(Index), sizeof(Index));
        largest = std::max(largest, value);
    }
    return largest;
}

} // namespace

// The vertex count when no enabled array limits the draw.
const uint64 WebGLDrawRanges::noLimit = std::numeric_limits<uint64>::max();

WebGLDrawRanges::WebGLDrawRanges()
    : version(0), cachedKeeper(nullptr), cachedKeeperVersion(0), cachedVersion(0), cachedAttribCount(0) {
}

void WebGLDrawRanges::bufferCreated(uint32 buffer) {
    if (buffer != 0) {
        buffers[buffer] = Buffer();
        ++version;
    }
}

bool WebGLDrawRanges::isBuffer(uint32 buffer) const {
    return buffers.count(buffer) != 0;
}

// Returns the bytes that now stand for the buffer's content: the kept copy, or data itself when
// nothing is kept. With null data a kept copy is filled with zeros, so the index check has known
// values to read. The pointer to the copy holds until the buffer's record is next replaced or
// erased.
const void* WebGLDrawRanges::setData(uint32 buffer, uint32 size, const void* data, bool keepElements) {
    // The copy is made before anything changes: without memory for it, the buffer stays as it was.
    std::vector<uint8> elements;
    if (keepElements) {
        if (data != nullptr) {
            const uint8* bytes = static_cast<const uint8*>(data);
            elements.assign(bytes, bytes + size);
        } else {
            elements.assign(size, 0);
        }
    }
    Buffer& record = buffers[buffer];
    record.size = size;
    record.elementsKept = keepElements;
    record.elements.swap(elements);
    record.largestIndices.clear();
    ++version;
    return keepElements ? record.elements.data() : data;
}

void WebGLDrawRanges::setDataRefused(uint32 buffer, uint32 heldSize) {
    Buffer& record = buffers[buffer];
    record.size = heldSize;
    record.elementsKept = false;
    // Swapping with an empty vector frees the memory, which clear need not do. With no elements
    // kept, elementsFit refuses this buffer.
    std::vector<uint8>().swap(record.elements);
    record.largestIndices.clear();
    ++version;
}

bool WebGLDrawRanges::holds(uint32 buffer, int64 offset, uint32 length) const {
    const auto entry = buffers.find(buffer);
    // The sign is tested before the cast, and the sum is made in 64 bits so that it cannot wrap.
    // Offset 8 with length 8 fits a 16-byte buffer; offset 9 does not.
    return entry != buffers.end() && offset >= 0 &&
           static_cast<uint64>(offset) + length <= static_cast<uint64>(entry->second.size);
}

void WebGLDrawRanges::setSubData(uint32 buffer, uint32 offset, const void* data, uint32 length) {
    const auto entry = buffers.find(buffer);
    if (entry == buffers.end() || !entry->second.elementsKept || length == 0) {
        return;
    }
    Buffer& record = entry->second;
    // There is no range check here: offset and length must already lie within the kept bytes, the
    // question holds answers.
    std::memcpy(record.elements.data() + offset, data, length);
    // New bytes may change the largest indices. version stays, because vertex counts depend on the
    // buffer's size and not on its content.
    record.largestIndices.clear();
}

void WebGLDrawRanges::forgetBuffer(uint32 buffer) {
    if (buffers.erase(buffer) != 0) {
        ++version;
    }
}

void WebGLDrawRanges::programLinked(uint32 program, std::vector<uint32> locations) {
    programAttributes[program] = std::move(locations);
    ++version;
}

void WebGLDrawRanges::forgetProgram(uint32 program) {
    if (programAttributes.erase(program) != 0) {
        ++version;
    }
}

// The result is computed again when the keeper, either version or the attribute count differs from
// the last call. The reference points to the one cached result, which a later call may overwrite.
const WebGLDrawRanges::Arrays& WebGLDrawRanges::arrays(const WebGLStateDefender& keeper, uint32 attribCount) {
    if (cachedKeeper != &keeper || cachedKeeperVersion != keeper.getArraysVersion() || cachedVersion != version ||
        cachedAttribCount != attribCount) {
        computeArrays(keeper, attribCount);
        cachedKeeper = &keeper;
        cachedKeeperVersion = keeper.getArraysVersion();
        cachedVersion = version;
        cachedAttribCount = attribCount;
    }
    return cached;
}

void WebGLDrawRanges::computeArrays(const WebGLStateDefender& keeper, uint32 attribCount) {
    cached.readClientMemory = !keeper.enabledArraysHaveBuffers(attribCount);
    cached.vertexCount = noLimit;
    const auto check = [&](uint32 location) {
        if (location >= attribCount || !keeper.isArrayEnabledAt(location)) {
            return;
        }
        const WebGLStateDefender::AttribPointer* pointer = keeper.getAttribPointer(location);
        const auto buffer = pointer != nullptr && pointer->set ? buffers.find(pointer->buffer) : buffers.end();
        // An enabled array without a pointer set or a known buffer supplies 0 vertices, which
        // brings the whole count to 0.
        const uint64 vertices = buffer != buffers.end() ? wholeVertices(*pointer, buffer->second.size) : 0;
        // The shortest array decides: arrays of 100 and 60 whole vertices allow 60.
        cached.vertexCount = std::min(cached.vertexCount, vertices);
    };
    // For a program whose link was recorded, just the locations it uses count, so a short array it
    // does not read cannot limit the draw. For any other program, all locations are checked.
    const auto program = programAttributes.find(keeper.getProgram());
    if (program != programAttributes.end()) {
        for (const uint32 location : program->second) {
            check(location);
        }
    } else {
        for (uint32 location = 0; location < attribCount; ++location) {
            check(location);
        }
    }
}

bool WebGLDrawRanges::elementsFit(uint32 buffer, uint32 type, uint32 offset, uint32 count, uint64 vertexCount) {
    const auto entry = buffers.find(buffer);
    if (entry == buffers.end() || !entry->second.elementsKept) {
        return false;
    }
    Buffer& record = entry->second;
    // Anything but GL_UNSIGNED_BYTE is treated as two-byte indices, so the caller must pass one of
    // those two types.
    const uint64 indexBytes = type == GL_UNSIGNED_BYTE ? 1 : 2;
    if (static_cast<uint64>(offset) + count * indexBytes > record.size) {
        return false;
    }
    // Every index a type can hold is below vertexCount: nothing to read.
    if (vertexCount > (type == GL_UNSIGNED_BYTE ? 0xFFu : 0xFFFFu) || count == 0) {
        return true;
    }
    // Indices start at 0, so with 100 vertices a largest index of 99 fits and 100 does not.
    return largestIndex(record, type, offset, count) < vertexCount;
}

// Reads the range without checking it, so elementsFit must have compared it with the buffer's size
// first. The key holds the count in bits 0 to 30, the offset in bits 31 to 61 and the type in bit
// 62, so different ranges get different keys.
uint32 WebGLDrawRanges::largestIndex(Buffer& record, uint32 type, uint32 offset, uint32 count) {
    // offset and count are below 2^31 (GL's signed sizes), the type one bit.
    const uint64 key = (static_cast<uint64>(type == GL_UNSIGNED_SHORT) << 62) | (static_cast<uint64>(offset) << 31) |
                       static_cast<uint64>(count);
    const auto cachedRange = record.largestIndices.find(key);
    if (cachedRange != record.largestIndices.end()) {
        return cachedRange->second;
    }
    const uint8* bytes = record.elements.data() + offset;
    const uint32 largest = type == GL_UNSIGNED_BYTE ? largestOf<uint8>(bytes, count) : largestOf<uint16>(bytes, count);
    // A full cache is emptied as a whole, which bounds its memory without tracking which ranges
    // are in use; dropped ranges are scanned again when next drawn.
    if (record.largestIndices.size() >= maxCachedRanges) {
        record.largestIndices.clear();
    }
    record.largestIndices.emplace(key, largest);
    return largest;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
