#include "com/tessarine/core/util/Time.h"

#include <cmath>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/util/StringUtils.h"

QPLX_REGISTER_CLASS(com::tessarine::core::util::Time)

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

const int64 NANOSECONDS_PER_SECOND = 1000000000LL;
const int64 NANOSECONDS_PER_MILLISECOND = 1000000LL;

} // namespace

Time::Time() : seconds(0), nanoseconds(0), totalNanoseconds(0) {
}

Time::Time(int64 nanoseconds) {
    setNanoseconds(nanoseconds);
}

Time::~Time() = default;

void Time::setNanoseconds(int64 nanoseconds) {
    totalNanoseconds = nanoseconds;
    // Integer division rather than through float64: beyond 2^53 ns (about 104
    // days, a plausible monotonic reading) rounding would turn a value just
    // short of a whole second into that second and -1 ns.
    seconds = nanoseconds / NANOSECONDS_PER_SECOND;
    this->nanoseconds = nanoseconds - seconds * NANOSECONDS_PER_SECOND;
}

int64 Time::getNanoseconds() const {
    return totalNanoseconds;
}

int64 Time::getMilliseconds() const {
    return totalNanoseconds / NANOSECONDS_PER_MILLISECOND;
}

float64 Time::getSeconds() const {
    return static_cast<float64>(totalNanoseconds) / 1e9;
}

int64 Time::getWholeSeconds() const {
    return seconds;
}

int64 Time::getNanosecondsBeyondSeconds() const {
    return nanoseconds;
}

bool Time::equals(const Object& other) const {
    const Time* time = dynamic_cast<const Time*>(&other);
    return time != nullptr && time->totalNanoseconds == totalNanoseconds;
}

std::string Time::toString() const {
    return StringUtils::toString(totalNanoseconds);
}

int64 Time::secondsToNanoseconds(float64 seconds) {
    // Differences of dates may be anything a double holds; the plain conversion
    // would be undefined beyond about 292 years and for NaN.
    return numberCast<int64>(seconds * 1e9);
}

uint32 Time::frameIntervalForPeriod(float32 periodInSeconds, uint32 framesPerSecond) {
    if (!(periodInSeconds > 0.0f)) {
        // Zero, negative and NaN periods ask for no frame rate at all.
        return 1;
    }
    // A very short period asks for more frames per second than uint32 holds;
    // clamped to the uint32 maximum, the count still gives an interval of 1.
    const uint32 periodFramesPerSecond = numberCast<uint32>(std::ceil(1.0 / static_cast<float64>(periodInSeconds)));
    if (periodFramesPerSecond == 0) {
        // An infinite period: 1 / period is 0.
        return 1;
    }
    const uint32 interval = framesPerSecond / periodFramesPerSecond;
    return interval == 0 ? 1 : interval;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
