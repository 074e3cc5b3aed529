#include "com/tessarine/core/path/LinearMap.h"

#include <algorithm>
#include <cmath>

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// How far a similarity's a and d (and b and -c) may differ, relative to its largest element: products of rotations
// and scales round a little, and a difference this small moves no point of a drawable arc by a visible amount.
const float64 similarityTolerance = 1e-5;

} // namespace

LinearMap::LinearMap() : a(1.0f), b(0.0f), c(0.0f), d(1.0f) {
}

LinearMap::LinearMap(float32 a, float32 b, float32 c, float32 d) : a(a), b(b), c(c), d(d) {
}

LinearMap LinearMap::of(const TransformationMatrix& matrix) {
    return LinearMap(matrix.m[0], matrix.m[1], matrix.m[4], matrix.m[5]);
}

bool LinearMap::keepsCircles(const TransformationMatrix& matrix) {
    const float32* m = matrix.m;
    if (m[3] != 0.0f || m[7] != 0.0f || m[15] != 1.0f) {
        // A projective matrix, which no canvas call makes: arcs under it are taken as before, through their mapped
        // end points.
        return true;
    }
    const LinearMap map = of(matrix);
    const float64 largest = std::max({std::fabs(map.a), std::fabs(map.b), std::fabs(map.c), std::fabs(map.d)});
    const float64 tolerance = largest * similarityTolerance;
    const bool turns = std::fabs(map.a - map.d) <= tolerance && std::fabs(map.b + map.c) <= tolerance;
    const bool mirrors = std::fabs(map.a + map.d) <= tolerance && std::fabs(map.b - map.c) <= tolerance;
    // Numbers that are not finite answer no comparison: such a matrix is taken as one that keeps circles, and the
    // points it makes are dropped as they always were.
    return turns || mirrors || !map.isFinite();
}

bool LinearMap::isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

float64 LinearMap::determinant() const {
    return static_cast<float64>(a) * d - static_cast<float64>(b) * c;
}

float64 LinearMap::largestStretch() const {
    // The square roots of the eigenvalues of the map times its transpose.
    const float64 sum = static_cast<float64>(a) * a + static_cast<float64>(b) * b + static_cast<float64>(c) * c +
                        static_cast<float64>(d) * d;
    const float64 det = determinant();
    const float64 root = std::sqrt(std::max(0.0, sum * sum - 4.0 * det * det));
    return std::sqrt((sum + root) / 2.0);
}

void LinearMap::map(float64 x, float64 y, float32& outX, float32& outY) const {
    outX = static_cast<float32>(a * x + c * y);
    outY = static_cast<float32>(b * x + d * y);
}

bool LinearMap::unmappedDirection(float32 x, float32 y, float32& outX, float32& outY) const {
    const float64 det = determinant();
    if (!(det != 0.0) || !std::isfinite(det)) {
        return false;
    }
    // The inverse is the adjugate over the determinant: only the determinant's sign matters for a direction, and
    // leaving out the division keeps a nearly flat map's numbers finite.
    float64 ux = static_cast<float64>(d) * x - static_cast<float64>(c) * y;
    float64 uy = static_cast<float64>(a) * y - static_cast<float64>(b) * x;
    if (det < 0.0) {
        ux = -ux;
        uy = -uy;
    }
    const float64 length = std::sqrt(ux * ux + uy * uy);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    outX = static_cast<float32>(ux / length);
    outY = static_cast<float32>(uy / length);
    return true;
}

bool LinearMap::operator==(const LinearMap& other) const {
    return a == other.a && b == other.b && c == other.c && d == other.d;
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
