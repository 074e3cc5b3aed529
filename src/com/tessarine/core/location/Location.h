#ifndef COM_TESSARINE_CORE_LOCATION_LOCATION_H
#define COM_TESSARINE_CORE_LOCATION_LOCATION_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/DateTime.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

class Location;
typedef std::shared_ptr<Location> SPLocation;

/*!
 @class Location
 One position fix: degrees of longitude and latitude (longitude first),
 altitude in metres, when it was taken, speed in metres per second, and
 accuracy, one distance in metres. Immutable.
*/
class Location : public Object {
    QPLX_CLASS_OBJECT
public:
    Location(float64 longitude, float64 latitude, float64 altitude, const util::SPDateTime& timestamp, float64 speed,
             float64 accuracy);
    ~Location() override;

    float64 getLongitude() const;
    float64 getLatitude() const;
    float64 getAltitude() const;
    util::SPDateTime getTimestamp() const;
    float64 getSpeed() const;
    float64 getAccuracy() const;

private:
    const float64 longitude;
    const float64 latitude;
    const float64 altitude;
    const util::SPDateTime timestamp;
    const float64 speed;
    const float64 accuracy;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
