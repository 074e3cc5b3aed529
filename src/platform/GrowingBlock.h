#ifndef PLATFORM_GROWINGBLOCK_H
#define PLATFORM_GROWINGBLOCK_H

#include <cstddef>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class GrowingBlock
 Bytes that grow up to a bound without ever moving: the addresses of the
 largest size are reserved at once (no memory behind them), and memory is
 given to the block a step at a time as it grows. Growing copies nothing
 and takes only the memory of the new step, so a block that grows to its
 bound holds its bound and no more, and the bytes it has keep their place
 (a reader of them is never left with a block that moved). Memory past a
 size can be given back, the reservation staying. Not copyable. Any one
 thread at a time.
*/
class GrowingBlock {
public:
    /*! The memory given at a time: what a block holds beyond its size at most. */
    static const size_t STEP = 64 * 1024;

    /*! A block that reserves nothing yet. */
    GrowingBlock();
    ~GrowingBlock();

    GrowingBlock(const GrowingBlock&) = delete;
    GrowingBlock& operator=(const GrowingBlock&) = delete;

    /*!
     Reserves the addresses of largest bytes, giving up what was reserved
     before; false when the system refuses them.
    */
    bool reserve(size_t largest);

    /*!
     Gives the block memory for its first size bytes (a whole number of
     steps, within the reservation); false, nothing changed, when size passes
     the reservation or the system has no memory for it.
    */
    bool grow(size_t size);

    /*! Gives back the memory past the first size bytes (rounded up to a step); the bytes before stay. */
    void shrink(size_t size);

    /*! The first byte; null before reserve. */
    uint8* data() const { return start; }

    /*! The bytes that have memory: a whole number of steps. */
    size_t getHeld() const { return held; }

    size_t getReserved() const { return reserved; }

    /*! The bytes the memory for size bytes takes: size rounded up to a whole step. */
    static size_t heldFor(size_t size);

private:
    uint8* start;
    size_t reserved;
    size_t held;
};

} // namespace platform

#endif
