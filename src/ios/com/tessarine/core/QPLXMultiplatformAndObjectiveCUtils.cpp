#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"

#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {

using ::com::tessarine::core::util::StringEncoding;

namespace {

framework::QPLXUIApplicationDelegate* runningDelegate() {
    const auto application = std::dynamic_pointer_cast<framework::IOSApplication>(
        ::com::tessarine::core::framework::Application::getInstance());
    return application ? application->getUIApplicationDelegate() : nullptr;
}

} // namespace

int32 QPLXMultiplatformAndObjectiveCUtils::fromUIInterfaceOrientationToOrientation(int orientation) {
    switch (orientation) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 8;
    case 4:
        return 4;
    default:
        return 0;
    }
}

StringEncoding QPLXMultiplatformAndObjectiveCUtils::fromNSStringEncodingToStringEncoding(uint32 encoding) {
    const StringEncoding code = static_cast<StringEncoding>(encoding);
    return ::com::tessarine::core::util::stringEncodingName(code).empty()
               ? ::com::tessarine::core::util::STRING_ENCODING_PROPRIETARY
               : code;
}

uint32 QPLXMultiplatformAndObjectiveCUtils::fromStringEncodingToNSStringEncoding(StringEncoding encoding) {
    return static_cast<uint32>(fromNSStringEncodingToStringEncoding(static_cast<uint32>(encoding)));
}

std::shared_ptr<framework::QPLXUIViewController> QPLXMultiplatformAndObjectiveCUtils::getApplicationViewController() {
    framework::QPLXUIApplicationDelegate* delegate = runningDelegate();
    return delegate ? delegate->getQPLXUIViewController() : nullptr;
}

std::shared_ptr<framework::QPLXGLUIView> QPLXMultiplatformAndObjectiveCUtils::getApplicationView() {
    framework::QPLXUIApplicationDelegate* delegate = runningDelegate();
    return delegate ? delegate->getQPLXGLUIView() : nullptr;
}

} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
