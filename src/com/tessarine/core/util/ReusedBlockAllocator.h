#ifndef COM_TESSARINE_CORE_UTIL_REUSEDBLOCKALLOCATOR_H
#define COM_TESSARINE_CORE_UTIL_REUSEDBLOCKALLOCATOR_H

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class ReusedBlock
 One block of memory that the objects made through a ReusedBlockAllocator
 take in turn: an object made every frame and let go before the next one
 (the frame's event) then costs no allocation. Made on one thread; the
 object in it may be let go on any.
*/
class ReusedBlock {
public:
    ReusedBlock() : memory(nullptr), size(0), inUse(false) {}
    ~ReusedBlock() { ::operator delete(memory.load()); }

    ReusedBlock(const ReusedBlock&) = delete;
    ReusedBlock& operator=(const ReusedBlock&) = delete;

    /*! The block when it is free (grown to bytes if smaller), else new memory of its own. */
    void* take(std::size_t bytes) {
        bool expected = false;
        if (!inUse.compare_exchange_strong(expected, true)) {
            return ::operator new(bytes);
        }
        if (size < bytes) {
            ::operator delete(memory.exchange(nullptr));
            size = 0;
            try {
                memory.store(::operator new(bytes));
            } catch (...) {
                inUse.store(false);
                throw;
            }
            size = bytes;
        }
        return memory.load();
    }

    /*! Gives back what take gave. */
    void give(void* given) {
        if (given == memory.load()) {
            inUse.store(false);
        } else {
            ::operator delete(given);
        }
    }

private:
    std::atomic<void*> memory;
    std::size_t size; // only the holder of the block reads or changes it
    std::atomic<bool> inUse;
};

/*!
 @class ReusedBlockAllocator
 A standard allocator taking its memory from a ReusedBlock, for
 std::allocate_shared: the object and its count share the block, and the
 block lives as long as any object made from it.
*/
template <class T> class ReusedBlockAllocator {
public:
    typedef T value_type;

    explicit ReusedBlockAllocator(const std::shared_ptr<ReusedBlock>& block) : block(block) {}

    template <class U> ReusedBlockAllocator(const ReusedBlockAllocator<U>& other) : block(other.block) {}

    T* allocate(std::size_t count) { return static_cast<T*>(block->take(count * sizeof(T))); }

    void deallocate(T* pointer, std::size_t) { block->give(pointer); }

    template <class U> bool operator==(const ReusedBlockAllocator<U>& other) const { return block == other.block; }

    template <class U> bool operator!=(const ReusedBlockAllocator<U>& other) const { return block != other.block; }

private:
    template <class U> friend class ReusedBlockAllocator;

    std::shared_ptr<ReusedBlock> block;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
