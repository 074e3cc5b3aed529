#include "com/tessarine/core/MathUtils.h"

#include <cmath>

namespace com {
namespace tessarine {
namespace core {

namespace {

const float64 fullTurn = 2.0 * M_PI;

// Sweeps closer than this to nothing (or to a full turn) count as such.
const float64 angleTolerance = 1e-4;

} // namespace

uint64 MathUtils::nextPot(uint64 value) {
    value--;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    value |= value >> 32;
    return value + 1;
}

float64 MathUtils::sweepAngle(float64 start, float64 end, int32 anticlockwise) {
    float64 sweep = end - start;
    // Reduced one turn at a time: a non-finite difference must not loop forever.
    if (!std::isfinite(sweep)) {
        return sweep;
    }
    if (std::fabs(sweep) > 4.0 * fullTurn) {
        sweep = std::fmod(sweep, fullTurn);
    }
    while (sweep < -M_PI) {
        sweep += fullTurn;
    }
    while (sweep > M_PI) {
        sweep -= fullTurn;
    }
    if (std::fabs(sweep) < angleTolerance) {
        return anticlockwise != 0 ? -fullTurn : fullTurn;
    }
    if (anticlockwise != 0 && sweep > 0.0) {
        return sweep - fullTurn;
    }
    if (anticlockwise == 0 && sweep < 0.0) {
        return sweep + fullTurn;
    }
    return sweep;
}

bool MathUtils::isAngleInArc(float64 angle, float64 start, float64 end, int32 anticlockwise) {
    const float64 arcSweep = sweepAngle(start, end, anticlockwise);
    float64 sweepToAngle = sweepAngle(start, angle, anticlockwise);
    if (anticlockwise != 0) {
        return sweepToAngle >= arcSweep;
    }
    if (std::fabs(sweepToAngle - fullTurn) < angleTolerance) {
        sweepToAngle = 0.0;
    }
    return sweepToAngle <= arcSweep;
}

} // namespace core
} // namespace tessarine
} // namespace com
