#ifndef COM_TESSARINE_CORE_INPUT_TOUCH_H
#define COM_TESSARINE_CORE_INPUT_TOUCH_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Point2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class Touch
 One finger on the screen, as the Input hands it to its listeners: a small
 identifier, unique while the touch lasts, and its positions in the platform
 view's coordinates. The Input updates it while the platform reports it; once
 released it is no longer updated. Main thread only.
*/
class Touch : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! A touch at (0, 0) with tap count 0. */
    explicit Touch(int32 id);
    ~Touch() override;

    /*! The current position becomes the previous one; then the position and the tap count are set. */
    void update(float32 x, float32 y, int32 tapCount);

    int32 getId() const;
    Point2D getPosition() const;
    Point2D getPreviousPosition() const;
    int32 getTapCount() const;

private:
    int32 id;
    Point2D position;
    Point2D previousPosition;
    int32 tapCount;
};

typedef std::shared_ptr<Touch> SPTouch;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
