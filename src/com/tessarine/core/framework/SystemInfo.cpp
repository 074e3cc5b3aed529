/*
 * Answers the platform questions that need no device call. The name is derived through the virtual
 * getPlatform, not from a constant, so a subclass that overrides the code alone also changes the
 * name: 1 gives "android".
 */
#include "com/tessarine/core/framework/SystemInfo.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::framework::SystemInfo)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

SystemInfo::SystemInfo() = default;

uint32 SystemInfo::getPlatformIOS() {
    return PLATFORM_IOS;
}

uint32 SystemInfo::getPlatform() {
    return PLATFORM_IOS;
}

std::string SystemInfo::getPlatformName() {
    switch (getPlatform()) {
    case PLATFORM_IOS:
        return "ios";
    case PLATFORM_ANDROID:
        return "android";
    case PLATFORM_OSX:
        return "osx";
    default:
        return "";
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
