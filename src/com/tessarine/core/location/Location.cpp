/*
 * Holds the values of one position fix as they were passed in, unchecked and unconverted, and
 * hands them out through getters.
 */
#include "com/tessarine/core/location/Location.h"

#include "com/tessarine/core/ClassRegistration.h"
QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::location::Location)

namespace com {
namespace tessarine {
namespace core {
namespace location {

// Longitude comes first, the reverse of Coordinate2D's two-value constructor: Coordinate2D(48.0,
// 11.0) and Location(11.0, 48.0, ...) name the same place. Both are float64, so the compiler does
// not catch a swap.
Location::Location(float64 longitude, float64 latitude, float64 altitude, const util::SPDateTime& timestamp,
                   float64 speed, float64 accuracy)
    : longitude(longitude), latitude(latitude), altitude(altitude), timestamp(timestamp), speed(speed),
      accuracy(accuracy) {
}

Location::~Location() = default;

float64 Location::getLongitude() const {
    return longitude;
}

float64 Location::getLatitude() const {
    return latitude;
}

float64 Location::getAltitude() const {
    return altitude;
}

util::SPDateTime Location::getTimestamp() const {
    return timestamp;
}

float64 Location::getSpeed() const {
    return speed;
}

float64 Location::getAccuracy() const {
    return accuracy;
}

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
