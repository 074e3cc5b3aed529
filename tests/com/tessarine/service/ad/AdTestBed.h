#ifndef TESTS_COM_TESSARINE_SERVICE_AD_ADTESTBED_H
#define TESTS_COM_TESSARINE_SERVICE_AD_ADTESTBED_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/String.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "ios/com/tessarine/service/ad/IOSAdServiceMoPub.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/SimulatedAdClient.h"
#include "platform/SystemFacts.h"
#include "support/FakeSystemInfo.h"
#include "support/TestApplication.h"
#include "support/TestServices.h"

namespace adtest {

/*!
 A published application of 1024 points wide and the chosen height (768
 makes an x86 machine a tablet, 480 a phone) whose system information
 answers the chosen screen scale, on virtual time, with the ad service
 started on its own simulated client.
*/
class AdTestBed {
public:
    AdTestBed(float32 scale, uint32 height, frameworktest::Entries settings = {})
        : info(std::make_shared<testsupport::FakeSystemInfo>()) {
        platform::Clock::useVirtualTime();
        info->screenScale = scale;
        application->systemInfo = info;
        application->width = 1024;
        application->height = height;
        service = frameworktest::startedService<ios::com::tessarine::service::ad::IOSAdServiceMoPub>("Ads", settings);
        client = std::dynamic_pointer_cast<platform::SimulatedAdClient>(service->getAdClient());
    }

    ~AdTestBed() {
        service->end();
        platform::MainLoop::getMain().runUntilIdle();
        platform::Clock::useSystemTime();
    }

    /*! True when this machine counts an application of height points as a tablet. */
    static bool isTablet(uint32 height) {
        using ios::com::tessarine::core::framework::IOSSystemInfo;
        return IOSSystemInfo::isIPad(IOSSystemInfo::deviceModelFor(platform::SystemFacts::getMachine(), height));
    }

    /*! Moves virtual time on by milliseconds and runs what came due. */
    static void pass(int64 milliseconds) {
        platform::Clock::advance(milliseconds * 1000000);
        platform::MainLoop::getMain().runUntilIdle();
    }

    testsupport::PublishedApplication application;
    const std::shared_ptr<testsupport::FakeSystemInfo> info;
    std::shared_ptr<ios::com::tessarine::service::ad::IOSAdServiceMoPub> service;
    std::shared_ptr<platform::SimulatedAdClient> client;
};

inline com::tessarine::core::SPObject text(const std::string& value) {
    return com::tessarine::core::String::New(value);
}

inline com::tessarine::core::SPObject number(float64 value) {
    return std::make_shared<com::tessarine::core::Float64>(value);
}

/*! How often line appears in output. */
inline unsigned countOf(const std::string& output, const std::string& line) {
    unsigned count = 0;
    for (std::string::size_type at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace adtest

#endif
