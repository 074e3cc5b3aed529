#ifndef COM_TESSARINE_CORE_POINT3D_H
#define COM_TESSARINE_CORE_POINT3D_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Point3D
 A point in floats with a third coordinate that the 2D code carries along
 unchanged (flattened paths keep a marker in it). A plain value, copied freely.
*/
class Point3D {
public:
    /*! The origin. */
    Point3D() : x(0.0f), y(0.0f), z(0.0f) {}
    Point3D(float32 x, float32 y, float32 z) : x(x), y(y), z(z) {}

    float32 x;
    float32 y;
    float32 z;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
