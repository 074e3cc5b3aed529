#ifndef COM_TESSARINE_CORE_LOCATION_COORDINATE2D_H
#define COM_TESSARINE_CORE_LOCATION_COORDINATE2D_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

/*!
 @class Coordinate2D
 A place on the earth in degrees, or, as a span, the width and height of an
 area in degrees (longitude delta, latitude delta). A plain value.

 The fields are longitude then latitude, but the two-value constructor takes
 the latitude first, as people say them.
*/
class Coordinate2D {
public:
    /*! 0 and 0. */
    Coordinate2D() : longitude(0.0), latitude(0.0) {}
    Coordinate2D(float64 latitude, float64 longitude) : longitude(longitude), latitude(latitude) {}

    float64 longitude;
    float64 latitude;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
