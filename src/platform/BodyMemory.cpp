/*
 * Keeps one process-wide sum that charges add to and subtract from atomically, without a lock.
 * Growth through take is checked against the bound; force and shrinking are not. The peak is noted
 * just after the sum grows, so it can briefly lag.
 */
#include "platform/BodyMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/ProcessMemory.h"

namespace platform {

namespace {

std::atomic<int64> held(0);
std::atomic<int64> peak(0);

// Raises the peak to sum when sum is higher.
void notePeak(int64 sum) {
    int64 highest = peak.load();
    // A failed exchange reloads highest, so the loop stops once another thread has noted a peak as
    // high.
    while (sum > highest && !peak.compare_exchange_weak(highest, sum)) {
    }
}

} // namespace

const int64 BodyMemory::LARGEST_SUM;
const char* const BodyMemory::LARGEST_SUM_VARIABLE = "PEVRIXJS_TEST_LARGEST_BODIES";

int64 BodyMemory::largestSum() {
    const int64 bound = ProcessMemory::shareOf(SHARE);
    const char* const value = std::getenv(LARGEST_SUM_VARIABLE);
    const long long bytes = value != nullptr ? std::atoll(value) : 0;
    return bytes > 0 && bytes < bound ? static_cast<int64>(bytes) : bound;
}

int64 BodyMemory::heldInSum() {
    return held.load();
}

int64 BodyMemory::peakInSum() {
    return peak.load();
}

void BodyMemory::resetPeak() {
    peak = held.load();
}

BodyMemory::Charge::Charge() : bytes(0) {
}

BodyMemory::Charge::Charge(Charge&& other) noexcept : bytes(other.bytes) {
    // The emptied source then gives back nothing when it ends.
    other.bytes = 0;
}

BodyMemory::Charge& BodyMemory::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        held -= bytes;
        bytes = other.bytes;
        other.bytes = 0;
    }
    return *this;
}

BodyMemory::Charge::~Charge() {
    held -= bytes;
}

bool BodyMemory::Charge::take(int64 wanted) {
    const int64 more = wanted - bytes;
    if (more > 0) {
        const int64 bound = largestSum();
        int64 sum = held.load();
        do {
            // With bound 100 and sum 70, growing from 20 to 50 needs 30 and fits; growing to 51 is
            // refused.
            if (sum > bound - more) {
                return false;
            }
        } while (!held.compare_exchange_weak(sum, sum + more));
        notePeak(sum + more);
    } else {
        held += more;
    }
    bytes = wanted;
    return true;
}

void BodyMemory::Charge::force(int64 wanted) {
    // A sum that shrank leaves the peak alone.
    notePeak(held += wanted - bytes);
    bytes = wanted;
}

} // namespace platform
