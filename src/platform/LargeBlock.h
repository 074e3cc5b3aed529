#ifndef PLATFORM_LARGEBLOCK_H
#define PLATFORM_LARGEBLOCK_H

#include <cstddef>

namespace platform {

/*!
 @class LargeBlock
 Room for a buffer that is filled whole right after it is made (a copy of
 a response body, say). A block of 2 MiB or more is mapped on its own, in
 the machine's huge pages where it has them, with all its pages made
 present in one go, so that filling it takes no page fault for each 4 KiB:
 at a gigabyte those faults alone stall for seconds. Smaller blocks come
 from the C heap. The bytes are not promised to be zero. Any thread.
*/
class LargeBlock {
public:
    /*! A block of size bytes (at least one); null when there is no memory for it. */
    static void* allocate(size_t size);

    /*! Gives back a block of allocate, with the size it was asked with; null is ignored. */
    static void release(void* block, size_t size);
};

} // namespace platform

#endif
