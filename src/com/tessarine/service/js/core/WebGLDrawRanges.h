#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLDRAWRANGES_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLDRAWRANGES_H

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class WebGLStateDefender;

/*!
 @class WebGLDrawRanges
 Keeps a draw inside the buffers it reads. GL itself does not check how far
 an attribute or an index reaches: past a buffer's end a driver reads
 whatever memory follows. So the WebGL functions tell this what each
 buffer holds (its size; for a buffer filled as an element array, a copy of
 its bytes) and which attribute locations each linked program reads, and
 ask it, before each draw, how many vertices the arrays of the current
 program can feed and whether an index range stays below that.

 Only the arrays the current program reads and WebGL enabled count: a
 disabled array gives its constant value. While the current program's
 attributes are unknown (never linked here, deleted, its last link failed)
 every enabled array counts, which can only refuse more.

 What a draw may read is worked out once per change of the state keeper's
 arrays or of the buffers' sizes; the largest index of an element range is
 worked out once per buffer, type, offset and count, until the buffer's
 data changes. A draw that finds both known allocates nothing.

 One per process, kept by the WebGL state keeper (drawRanges), as the GL
 names it knows live in the one GL context.
 Main thread only; makes no GL call.
*/
class WebGLDrawRanges {
public:
    /*! What the enabled arrays of the current program can feed. */
    struct Arrays {
        /*! An enabled array has no buffer: GL would read client memory. */
        bool readClientMemory = false;
        /*! The number of vertices every checked array holds whole (noLimit when none is checked). */
        uint64 vertexCount = 0;
    };

    static const uint64 noLimit;

    WebGLDrawRanges();
    WebGLDrawRanges(const WebGLDrawRanges&) = delete;
    WebGLDrawRanges& operator=(const WebGLDrawRanges&) = delete;

    /*! A name createBuffer made: a buffer holding nothing. */
    void bufferCreated(uint32 buffer);
    /*! Whether buffer is a name createBuffer made that was not deleted since. */
    bool isBuffer(uint32 buffer) const;
    /*!
     The new data store of buffer: size bytes, from data (null: zeros). With
     keepElements a copy is kept to read indices from, and the answer is that
     copy's storage (hand it to GL so that both hold the same); otherwise the
     answer is data and indices cannot be read from the buffer.
    */
    const void* setData(uint32 buffer, uint32 size, const void* data, bool keepElements);
    /*! GL did not take the data setData was given (out of memory): buffer holds heldSize bytes, none known. */
    void setDataRefused(uint32 buffer, uint32 heldSize);
    /*! Whether bytes offset to offset + length lie inside buffer's store. */
    bool holds(uint32 buffer, int64 offset, uint32 length) const;
    /*! length bytes of data replace those at offset (which holds() allows). */
    void setSubData(uint32 buffer, uint32 offset, const void* data, uint32 length);
    /*! A deleted buffer. */
    void forgetBuffer(uint32 buffer);

    /*! A successful link: program's vertex shader reads these attribute locations. */
    void programLinked(uint32 program, std::vector<uint32> locations);
    /*! A failed link, a deleted program or a name given anew: its attributes are unknown. */
    void forgetProgram(uint32 program);

    /*! What the arrays the state keeper shows, of the attribCount GL has, can feed. */
    const Arrays& arrays(const WebGLStateDefender& keeper, uint32 attribCount);

    /*!
     Whether count indices of type (UNSIGNED_BYTE or UNSIGNED_SHORT) from
     offset lie inside the element buffer, which holds a copy of its bytes,
     and all stay below vertexCount.
    */
    bool elementsFit(uint32 buffer, uint32 type, uint32 offset, uint32 count, uint64 vertexCount);

    /*! How many element ranges one buffer's cache keeps before it starts again. */
    static const size_t maxCachedRanges = 256;

private:
    struct Buffer {
        uint32 size = 0;
        bool elementsKept = false;
        std::vector<uint8> elements;
        // The largest index per (type, offset, count), until the data changes.
        std::unordered_map<uint64, uint32> largestIndices;
    };

    uint32 largestIndex(Buffer& record, uint32 type, uint32 offset, uint32 count);
    void computeArrays(const WebGLStateDefender& keeper, uint32 attribCount);

    std::unordered_map<uint32, Buffer> buffers;
    std::unordered_map<uint32, std::vector<uint32>> programAttributes;
    // Bumped whenever a buffer's size or a program's attributes change.
    uint64 version;
    Arrays cached;
    const WebGLStateDefender* cachedKeeper;
    uint64 cachedKeeperVersion;
    uint64 cachedVersion;
    uint32 cachedAttribCount;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
