/*
 * Carries the values of one compass reading from the constructor to read-only getters, with no
 * conversion or range check.
 */
#include "com/tessarine/core/location/Heading.h"

#include "com/tessarine/core/ClassRegistration.h"
QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::location::Heading)

namespace com {
namespace tessarine {
namespace core {
namespace location {

// The first three parameters share one type, so swapping the true and magnetic headings compiles
// unnoticed. The const fields cannot be reassigned afterwards.
Heading::Heading(float64 trueHeading, float64 magneticHeading, float64 headingAccuracy,
                 const util::SPDateTime& timestamp)
    : trueHeading(trueHeading), magneticHeading(magneticHeading), headingAccuracy(headingAccuracy),
      timestamp(timestamp) {
}

Heading::~Heading() = default;

float64 Heading::getTrueHeading() const {
    return trueHeading;
}

float64 Heading::getMagneticHeading() const {
    return magneticHeading;
}

float64 Heading::getHeadingAccuracy() const {
    return headingAccuracy;
}

util::SPDateTime Heading::getTimestamp() const {
    return timestamp;
}

} // namespace location
} // namespace core
} // namespace tessarine
} // namespace com
