/*
 * Keeps one touch's fixed identifier, its tap count and its last two positions.
 */
#include "com/tessarine/core/input/Touch.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::input::Touch)

namespace com {
namespace tessarine {
namespace core {
namespace input {

Touch::Touch(int32 id) : id(id), tapCount(0) {
}

Touch::~Touch() = default;

void Touch::update(float32 x, float32 y, int32 tapCount) {
    // The old position must be saved before it is overwritten. After update(5, 7, 1) and then
    // update(6, 9, 1), the previous position is (5, 7) and the current one (6, 9).
    previousPosition = position;
    position = Point2D(x, y);
    this->tapCount = tapCount;
}

int32 Touch::getId() const {
    return id;
}

Point2D Touch::getPosition() const {
    return position;
}

Point2D Touch::getPreviousPosition() const {
    return previousPosition;
}

int32 Touch::getTapCount() const {
    return tapCount;
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
