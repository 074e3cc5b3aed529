/*
 * Pairs a width and a height with an emptiness test and a text form; the constructors store their
 * values unchecked, so negative sides are kept.
 */
#include "com/tessarine/core/Dimension2D.h"

#include "com/tessarine/core/util/StringUtils.h"

namespace com {
namespace tessarine {
namespace core {

Dimension2D::Dimension2D() : width(0.0f), height(0.0f) {
}

Dimension2D::Dimension2D(float32 width, float32 height) : width(width), height(height) {
}

bool Dimension2D::isEmpty() const {
    // One side is enough: 5 by 0 is empty.
    return width <= 0.0f || height <= 0.0f;
}

std::string Dimension2D::toString() const {
    return "(width = " + util::StringUtils::toString(width) + ", height = " + util::StringUtils::toString(height) + ")";
}

} // namespace core
} // namespace tessarine
} // namespace com
