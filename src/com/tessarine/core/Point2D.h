#ifndef COM_TESSARINE_CORE_POINT2D_H
#define COM_TESSARINE_CORE_POINT2D_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Point2D
 A point or a vector in floats. A plain value, copied freely.
*/
class Point2D {
public:
    /*! The origin. */
    Point2D() : x(0.0f), y(0.0f) {}
    Point2D(float32 x, float32 y) : x(x), y(y) {}

    /*! Adds dx and dy to the coordinates. */
    void translate(float32 dx, float32 dy);

    /*! The distance from the origin. */
    float32 length() const;

    float32 x;
    float32 y;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
