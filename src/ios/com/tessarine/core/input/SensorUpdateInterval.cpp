/*
 * Gives the motion sensors an interval they can run at, asking the application for its frame
 * period on each call instead of keeping a copy.
 */
#include "ios/com/tessarine/core/input/SensorUpdateInterval.h"

#include <cmath>

#include "com/tessarine/core/framework/Application.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

float32 SensorUpdateInterval::getFramePeriod() {
    const ::com::tessarine::core::framework::SPApplication application =
        ::com::tessarine::core::framework::Application::getInstance();
    return application ? application->getFrameInterval() : 1.0f / 60.0f;
}

float64 SensorUpdateInterval::getEffectiveSeconds(float32 stored) {
    // 0.5 comes back as 0.5; -1, NaN and infinity all give the frame period.
    if (std::isfinite(stored) && stored > 0.0f) {
        return stored;
    }
    return getFramePeriod();
}

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
