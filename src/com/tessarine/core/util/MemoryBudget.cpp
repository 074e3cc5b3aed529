/*
 * Counts bytes against a limit in one mutex-guarded record that the budget and its charges hold
 * through shared pointers. take reserves an amount and ties the charge to that record; release,
 * which the charge's destructor and move assignment also run, subtracts it again. As a charge
 * keeps the record alive, budget and charges may end in either order.
 */
#include "com/tessarine/core/util/MemoryBudget.h"

#include <mutex>
#include <utility>

namespace com {
namespace tessarine {
namespace core {
namespace util {

const uint64 MemoryBudget::LARGEST_DEFAULT_LIMIT;

uint64 MemoryBudget::defaultLimit() {
    return static_cast<uint64>(platform::ProcessMemory::shareOf(DEFAULT_SHARE));
}

// Shared by the budget and its charges, so that a charge ending after its budget still has a count to give to.
struct MemoryBudget::Charge::Count {
    mutable std::mutex lock;
    uint64 limit = 0;
    uint64 used = 0;
};

MemoryBudget::Charge::Charge(Charge&& other) noexcept
    : count(std::move(other.count)), bytes(other.bytes) {
    other.bytes = 0;
}

MemoryBudget::Charge& MemoryBudget::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        // The bytes held so far go back first; overwriting the fields without this would leave
        // them counted as used for good.
        release();
        count = std::move(other.count);
        bytes = other.bytes;
        other.bytes = 0;
    }
    return *this;
}

MemoryBudget::Charge::~Charge() {
    release();
}

void MemoryBudget::Charge::release() {
    if (count) {
        const std::lock_guard<std::mutex> guard(count->lock);
        count->used -= bytes;
    }
    // Reset only once the guard's scope has closed: this may drop the last reference and destroy
    // the record with its mutex, which must not be locked then. With both fields cleared, a second
    // release does nothing.
    count.reset();
    bytes = 0;
}

MemoryBudget::MemoryBudget(uint64 limit) : count(std::make_shared<Charge::Count>()) {
    count->limit = limit;
}

bool MemoryBudget::take(uint64 bytes, Charge& charge) {
    if (charge.count && charge.count != count) {
        return false;
    }
    const std::lock_guard<std::mutex> guard(count->lock);
    // With a limit of 100, 70 in use and 30 of that in this charge, others is 40, so 60 bytes are
    // granted and 61 refused.
    const uint64 others = count->used - charge.bytes;
    // Compared as what is left, so that no sum can wrap around.
    if (others > count->limit || bytes > count->limit - others) {
        return false;
    }
    count->used = others + bytes;
    charge.count = count;
    charge.bytes = bytes;
    return true;
}

void MemoryBudget::setLimit(uint64 limit) {
    const std::lock_guard<std::mutex> guard(count->lock);
    count->limit = limit;
}

uint64 MemoryBudget::getLimit() const {
    const std::lock_guard<std::mutex> guard(count->lock);
    return count->limit;
}

uint64 MemoryBudget::getUsed() const {
    const std::lock_guard<std::mutex> guard(count->lock);
    return count->used;
}

std::string MemoryBudget::describeRefusal(const std::string& what, uint64 bytes) const {
    uint64 limit = 0;
    uint64 used = 0;
    {
        const std::lock_guard<std::mutex> guard(count->lock);
        limit = count->limit;
        used = count->used;
    }
    // used can exceed limit after setLimit has lowered it; the test then gives 0 instead of a
    // wrapped unsigned difference.
    return "The game's memory budget of " + std::to_string(limit) + " bytes is used up: " + what + " needs " +
           std::to_string(bytes) + " bytes, and " + std::to_string(used < limit ? limit - used : 0) + " are left";
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
