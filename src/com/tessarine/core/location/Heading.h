#ifndef COM_TESSARINE_CORE_LOCATION_HEADING_H
#define COM_TESSARINE_CORE_LOCATION_HEADING_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/DateTime.h"

namespace com {
namespace tessarine {
namespace core {
namespace location {

class Heading;
typedef std::shared_ptr<Heading> SPHeading;

/*!
 @class Heading
 One compass reading, in degrees: the heading from true north, from magnetic
 north, how far either may be off, and when it was taken. Immutable.
*/
class Heading : public Object {
    QPLX_CLASS_OBJECT
public:
    Heading(float64 trueHeading, float64 magneticHeading, float64 headingAccuracy, const util::SPDateTime& timestamp);
    ~Heading() override;

    float64 getTrueHeading() const;
    float64 getMagneticHeading() const;
    float64 getHeadingAccuracy() const;
    util::SPDateTime getTimestamp() const;

private:
    const float64 trueHeading;
    const float64 magneticHeading;
    const float64 headingAccuracy;
    const util::SPDateTime timestamp;
};

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com

#endif
