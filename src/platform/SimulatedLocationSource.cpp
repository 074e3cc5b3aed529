/*
 * Turns the words of a simulation line into a fix and passes fixes and failures on to the handlers
 * given to start, within the delivering call. parseFix is static and needs no started source; its
 * result reaches a handler only through deliverFix. Nothing is queued, so what arrives while
 * stopped is not made up for after the next start.
 */
#include "platform/SimulatedLocationSource.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "platform/SimulationNumber.h"

namespace platform {

SimulatedLocationSource::SimulatedLocationSource() : running(false) {
}

SimulatedLocationSource::~SimulatedLocationSource() = default;

// Starting again without stop replaces both handlers.
void SimulatedLocationSource::start(const FixHandler& fixHandler, const ErrorHandler& errorHandler) {
    this->fixHandler = fixHandler;
    this->errorHandler = errorHandler;
    running = true;
}

void SimulatedLocationSource::stop() {
    running = false;
    fixHandler = nullptr;
    errorHandler = nullptr;
}

bool SimulatedLocationSource::isRunning() const {
    return running;
}

bool SimulatedLocationSource::deliverFix(const Fix& fix) {
    if (!running) {
        return false;
    }
    // A copy: the handler may stop this source.
    const FixHandler handler = fixHandler;
    handler(fix);
    return true;
}

bool SimulatedLocationSource::deliverError(int32 code, const std::string& text) {
    if (!running) {
        return false;
    }
    // Copied for the same reason as in deliverFix: stop empties errorHandler, which would
    // otherwise destroy the function while it runs.
    const ErrorHandler handler = errorHandler;
    handler(code, text);
    return true;
}

SimulatedLocationSource::Fix SimulatedLocationSource::parseFix(const std::vector<std::string>& words) {
    // Checked before any indexing, so words[0] to words[5] exist below, and words[6] whenever
    // there are seven.
    if (words.size() != 6 && words.size() != 7) {
        throw std::invalid_argument("expected 6 or 7 words: LAT LON ALT SPEED HACC VACC [EPOCH]");
    }
    Fix fix;
    fix.latitude = SimulationNumber::parseFinite(words[0], "the latitude");
    fix.longitude = SimulationNumber::parseFinite(words[1], "the longitude");
    fix.altitude = SimulationNumber::parseFinite(words[2], "the altitude");
    fix.speed = SimulationNumber::parseFinite(words[3], "the speed");
    fix.horizontalAccuracy = SimulationNumber::parseFinite(words[4], "the horizontal accuracy");
    fix.verticalAccuracy = SimulationNumber::parseFinite(words[5], "the vertical accuracy");
    if (words.size() == 7) {
        fix.secondsSince1970 = SimulationNumber::parseFinite(words[6], "the time");
        // About 3000 years either side of 1970: enough for any date, and safe to turn into whole seconds.
        if (std::fabs(fix.secondsSince1970) > 1e11) {
            // A time given in milliseconds by mistake ends up here: 1700000000000 is above 1e11,
            // while 1700000000 passes.
            throw std::invalid_argument("the time is out of range: '" + words[6] + "'");
        }
    } else {
        // The wall clock, as a receiver stamps its fixes, not the monotonic (possibly virtual) one.
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        // A floating-point count of seconds keeps the fraction that a whole-second cast would cut
        // off.
        fix.secondsSince1970 = std::chrono::duration<float64>(sinceEpoch).count();
    }
    return fix;
}

} // namespace platform
