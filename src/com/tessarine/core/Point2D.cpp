#include "com/tessarine/core/Point2D.h"

#include <cmath>

namespace com {
namespace tessarine {
namespace core {

void Point2D::translate(float32 dx, float32 dy) {
    x += dx;
    y += dy;
}

float32 Point2D::length() const {
    return std::sqrt(x * x + y * y);
}

} // namespace core
} // namespace tessarine
} // namespace com
