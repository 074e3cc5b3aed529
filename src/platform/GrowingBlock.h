#ifndef PLATFORM_GROWINGBLOCK_H
#define PLATFORM_GROWINGBLOCK_H

#include <cstddef>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class GrowingBlock
 Bytes that grow within a reservation of addresses without moving, and past
 it by moving their memory, never their bytes. The reservation holds no
 memory: memory is given to the block a step at a time as it grows, so
 growing copies nothing and takes only the memory of the new step, and a
 block holds its size and at most a step more. Within its reservation the
 bytes keep their place (a reader of them is never left with a block that
 moved); a larger reservation is taken at new addresses, to which the kernel
 moves the block's pages. Memory past a size can be given back, the
 reservation staying. Not copyable. Any one thread at a time.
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
     Makes the reservation hold at least largest bytes, keeping the bytes and
     their memory at new addresses: data() changes, so only a block that
     nothing points into may be enlarged. False, and the block as it was,
     when the system refuses the addresses. A block without a reservation
     reserves.
    */
    bool enlarge(size_t largest);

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
