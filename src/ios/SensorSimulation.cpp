/*
 * Adds the script sources that stand in for a device's motion sensors, location and compass. Each
 * source parses its words first, then asks the getter for the running application, casts the
 * matching platform object to its simulated type and passes the values on. Bad words or a missing
 * object throw, and FrameScript reports that line and goes on. Readings that arrive while their
 * receiver is stopped are no mistake in the script and are merely logged at debug level.
 */
#include "ios/SensorSimulation.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/input/IOSAccelerometer.h"
#include "ios/com/tessarine/core/input/IOSGyroscope.h"
#include "ios/com/tessarine/core/location/IOSLocationManager.h"
#include "ios_osx/com/tessarine/core/location/IOSAndOSXCompassManager.h"
#include "platform/SimulationNumber.h"

namespace ios {

namespace {

using platform::SimulationNumber;

// The platform object of type T that getter answers from the running application, or a throw naming it.
template <typename T, typename Getter>
std::shared_ptr<T> platformObject(const SensorSimulation::ApplicationGetter& application, Getter getter,
                                  const char* name) {
    const auto running = application();
    // Three cases end in null and share one exception: no application runs, the getter answers
    // nothing, or the object is of another type than T. The getter is a pointer to a member
    // function of Application, called on the running one.
    const std::shared_ptr<T> object = running ? std::dynamic_pointer_cast<T>(((*running).*getter)()) : nullptr;
    if (!object) {
        throw std::runtime_error(std::string("there is no simulated ") + name);
    }
    // The shared pointer keeps the object alive to the end of the caller's statement, so the
    // references chained from it stay valid there.
    return object;
}

// Callers must pass arrays of three: as parameters they are plain pointers, and the size is not
// checked. The count of words is tested before the loop reads them, and names gives the parser the
// word to name in its message.
void expectThreeNumbers(const FrameScript::Arguments& words, const std::string& usage, float64 values[3],
                        const char* const names[3]) {
    SimulationNumber::expectCount(words, 3, usage);
    for (int i = 0; i < 3; ++i) {
        values[i] = SimulationNumber::parseFinite(words[i], names[i]);
    }
}

} // namespace

// The lambdas hold their own copies of the getter and ask it when a line runs, so the sources can
// be registered before an application exists.
void SensorSimulation::addSources(FrameScript& script, const ApplicationGetter& application) {
    using ::com::tessarine::core::framework::Application;
    using ios::com::tessarine::core::input::IOSAccelerometer;
    using ios::com::tessarine::core::input::IOSGyroscope;
    using ios::com::tessarine::core::location::IOSLocationManager;
    using ios_osx::com::tessarine::core::location::IOSAndOSXCompassManager;

    script.addSource("accel", [application](const FrameScript::Arguments& words) {
        static const char* const names[3] = {"X", "Y", "Z"};
        float64 values[3];
        expectThreeNumbers(words, "X Y Z", values, names);
        // Reached once the three numbers have parsed, so a line with a bad word leaves the sensor
        // as it was.
        platformObject<IOSAccelerometer>(application, &Application::getAccelerometer, "accelerometer")
            ->getSimulatedSensor()
            .setSample(values[0], values[1], values[2]);
    });
    script.addSource("attitude", [application](const FrameScript::Arguments& words) {
        static const char* const names[3] = {"PITCH", "ROLL", "YAW"};
        float64 values[3];
        expectThreeNumbers(words, "PITCH ROLL YAW", values, names);
        platformObject<IOSGyroscope>(application, &Application::getGyroscope, "gyroscope")
            ->getSimulatedAttitude()
            .set(values[0], values[1], values[2]);
    });
    script.addSource("fix", [application](const FrameScript::Arguments& words) {
        const platform::SimulatedLocationSource::Fix fix = platform::SimulatedLocationSource::parseFix(words);
        // A false answer means the fix was not taken because the manager is stopped. It is logged
        // rather than thrown, so the script gives no warning for a well-formed line.
        if (!platformObject<IOSLocationManager>(application, &Application::getLocationManager, "location manager")
                 ->getSimulatedSource()
                 .deliverFix(fix)) {
            QPLX_LOG_DEBUG("A fix came while the location manager is stopped; it is dropped.");
        }
    });
    script.addSource("locerror", [application](const FrameScript::Arguments& words) {
        if (words.size() < 2) {
            throw std::invalid_argument("expected a code and a text: CODE TEXT...");
        }
        const int32 code = SimulationNumber::parseInteger(words[0], "CODE");
        // The reader split the text at blanks, so it is joined again with single ones: "locerror 1
        // no   signal" gives code 1 and the text "no signal".
        std::string text = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            text += " " + words[i];
        }
        if (!platformObject<IOSLocationManager>(application, &Application::getLocationManager, "location manager")
                 ->getSimulatedSource()
                 .deliverError(code, text)) {
            QPLX_LOG_DEBUG("A location failure came while the location manager is stopped; it is dropped.");
        }
    });
    script.addSource("heading", [application](const FrameScript::Arguments& words) {
        static const char* const names[3] = {"TRUE", "MAG", "ACC"};
        float64 values[3];
        expectThreeNumbers(words, "TRUE MAG ACC", values, names);
        if (!platformObject<IOSAndOSXCompassManager>(application, &Application::getCompassManager, "compass")
                 ->getSimulatedSource()
                 .deliverHeading(values[0], values[1], values[2])) {
            QPLX_LOG_DEBUG("A heading came while the compass is stopped; it is dropped.");
        }
    });
    script.addSource("compass", [application](const FrameScript::Arguments& words) {
        SimulationNumber::expectCount(words, 1, "on|off");
        // Both words are tested here because the comparison with "on" below would take any other
        // word for "off".
        if (words[0] != "on" && words[0] != "off") {
            throw std::invalid_argument("expected on or off: '" + words[0] + "'");
        }
        platformObject<IOSAndOSXCompassManager>(application, &Application::getCompassManager, "compass")
            ->getSimulatedSource()
            .setAvailable(words[0] == "on");
    });
}

} // namespace ios
