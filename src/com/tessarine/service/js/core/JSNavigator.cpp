/*
 * Builds the script's navigator object and answers its calls from the application's services. The
 * identity texts and the geolocation object are attached once, by initialize, while onLine and
 * vibrate look the application up again on each use and cope with its absence. A vibration
 * argument is sorted into number or array, and its durations pass through toMilliseconds before
 * they reach the device.
 */
#include "com/tessarine/service/js/core/JSNavigator.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/util/Vibrator.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSGeolocation.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::framework::Application;
using utils::JSUtilities;

namespace {

const char* const vibrateArgumentError =
    "navigator.vibrate call accepts as arguments either a number or an array of numbers";

// Longer patterns are refused: a script array may claim billions of (empty) elements.
const uint32 maximumPatternLength = 10000;

std::shared_ptr<com::tessarine::core::framework::SystemInfo> systemInfo() {
    const auto application = Application::getInstance();
    return application ? application->getSystemInfo() : nullptr;
}

// Milliseconds truncated toward zero; negative and NaN give 0, values beyond the range the largest count.
uint64 toMilliseconds(double value) {
    // The negated comparison also catches NaN, for which "value <= 0" would be false.
    if (!(value > 0)) {
        return 0;
    }
    // The bound is 2 to the power 64, the first value past the uint64 range. It has to be tested
    // before the cast, because converting an out-of-range double to an integer is undefined; 250.9
    // passes both tests and becomes 250.
    if (value >= 18446744073709551616.0) {
        return std::numeric_limits<uint64>::max();
    }
    return static_cast<uint64>(value);
}

std::shared_ptr<com::tessarine::core::util::Vibrator> vibrator() {
    const auto application = Application::getInstance();
    const auto found = application ? application->getVibrator() : nullptr;
    if (!found) {
        QPLX_LOG_ERROR_MODULE("JS", "navigator.vibrate: there is no vibrator");
    }
    return found;
}

// The pattern of a script array, each element through the engine's ToNumber; false when a conversion raised.
bool readPattern(JSContextRef ctx, JSObjectRef array, std::vector<uint64>& pattern, JSValueRef* exception) {
    const double length = JSUtilities::getPropertyAsDouble(ctx, array, "length", 0);
    // The length is compared while still a double, so a huge claimed length is refused before the
    // cast and before the loop starts.
    if (length > maximumPatternLength) {
        QPLX_LOG_ERROR_MODULE("JS", "navigator.vibrate: a pattern of %.0f durations is too long (at most %u)", length,
                              maximumPatternLength);
        // This refusal is logged but sets no exception, so the script just gets undefined and
        // nothing vibrates.
        return false;
    }
    const auto count = static_cast<unsigned>(length > 0 ? length : 0);
    for (unsigned index = 0; index < count; ++index) {
        // The exception pointer must be valid and its slot null on entry, since it is read after
        // each element. A failed read skips the conversion, and the one test below covers both
        // steps.
        const JSValueRef element = JSObjectGetPropertyAtIndex(ctx, array, index, exception);
        const double milliseconds = *exception == nullptr ? JSValueToNumber(ctx, element, exception) : 0;
        if (*exception != nullptr) {
            return false;
        }
        pattern.push_back(toMilliseconds(milliseconds));
    }
    return true;
}

JSValueRef vibrate(const BindingCall& call) {
    if (call.count == 0) {
        return call.undefined();
    }
    const JSValueRef argument = call.args[0];
    if (JSValueIsNumber(call.ctx, argument)) {
        if (const auto device = vibrator()) {
            device->vibrate(toMilliseconds(JSValueToNumber(call.ctx, argument, nullptr)));
        }
        return call.undefined();
    }
    if (!JSUtilities::isArray(call.ctx, argument)) {
        // A text such as "200" is refused here, although inside an array it would be converted to
        // 200.
        return call.fail(vibrateArgumentError);
    }
    std::vector<uint64> pattern;
    // The pattern is read before the vibrator is looked up, so a conversion error reaches the
    // script even without a device. An empty array is passed on as a pattern of size 0.
    if (readPattern(call.ctx, JSValueToObject(call.ctx, argument, nullptr), pattern, call.exception)) {
        if (const auto device = vibrator()) {
            device->vibrate(pattern.data(), static_cast<uint32>(pattern.size()));
        }
    }
    return call.undefined();
}

JSValueRef getOnLine(const BindingCall& call) {
    const auto info = systemInfo();
    // Without system information the page is told that it is offline.
    return call.makeBoolean(info && info->isNetworkReachable());
}

// The identity, read once from the system information, then the one geolocation object.
void setIdentity(JSContextRef ctx, JSObjectRef object) {
    const auto info = systemInfo();
    // Leaving here skips the fixed texts too, but initialize still goes on to add the geolocation
    // object.
    if (!info) {
        QPLX_LOG_ERROR_MODULE("JS", "No system information: the navigator has no identity");
        return;
    }
    const std::string platform = info->getPlatformName();
    const std::string version = info->getOSVersion();
    const std::string model = info->getDeviceModelName();
    const std::string language = info->getLanguage();
    // With platform "P", version "1" and model "M", userAgent becomes "P, 1, M". The script's
    // "platform" holds the model, not the platform name.
    const struct {
        const char* name;
        std::string value;
    } texts[] = {
        {"userAgent", platform + ", " + version + ", " + model},
        {"platform", model},
        {"vendor", "Vantro"},
        {"appName", "Vantro PevrixJS"},
        {"appVersion", "5.0 (" + model + ";" + platform + " " + version + ") ; PevrixJS"},
        {"browser", "PevrixJS"},
        {"language", language},
        {"userLanguage", language},
    };
    for (const auto& text : texts) {
        JSUtilities::setPropertyAsString(ctx, object, text.name, text.value, false);
    }
    JSUtilities::setPropertyAsBool(ctx, object, "isPevrixJS", true, false);
}

void initialize(JSContextRef ctx, JSObjectRef object) {
    setIdentity(ctx, object);
    if (const JSObjectRef geolocation = JSGeolocation::JSClass()->makeObject(ctx)) {
        JSUtilities::setPropertyAsObject(ctx, object, "geolocation", geolocation, false);
    }
}

void finalize(JSObjectRef) {
}

} // namespace

void JSNavigator::init() {
    static const JSStaticValue values[] = {
        {"onLine", bindingGetter<getOnLine>, nullptr, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"vibrate", bindingFunction<vibrate>, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("Navigator", values, functions, initialize, finalize);
}

void JSNavigator::exportConstructor(JSContextRef ctx) {
    JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "navigator", makeObject(ctx), false);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
