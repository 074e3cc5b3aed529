#ifndef TESTS_SUPPORT_TESTAPPLICATION_H
#define TESTS_SUPPORT_TESTAPPLICATION_H

#include <memory>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/DefaultTimer.h"
#include "ios/com/tessarine/core/io/IOSFileSystem.h"
#include "ios/com/tessarine/core/util/IOSScheduler.h"
#include "ios/com/tessarine/core/util/IOSStringUtils.h"
#include "ios_osx/com/tessarine/core/util/IOSAndOSXCipher.h"
#include "platform/MainLoop.h"

namespace testsupport {

/*!
 An application for tests: its platform layer is the real file system,
 cipher, scheduler, timer and string utilities, and tests may reach its
 fields. Tests that touch files point the storage folders elsewhere first
 (StorageRoots.h).
*/
class TestApplication : public com::tessarine::core::framework::Application {
public:
    void createPlatformLayer() override {
        fileSystem = std::make_shared<ios::com::tessarine::core::io::IOSFileSystem>();
        cipher = std::make_shared<ios_osx::com::tessarine::core::util::IOSAndOSXCipher>();
        timer = std::make_shared<com::tessarine::core::util::DefaultTimer>();
        scheduler = std::make_shared<ios::com::tessarine::core::util::IOSScheduler>();
        stringUtils = std::make_shared<ios::com::tessarine::core::util::IOSStringUtils>();
    }
    void forceOrientationUpdate() override {}
    void setAutoLockEnabled(bool) override {}

    using Application::applicationContext;
    using Application::cipher;
    using Application::deliver;
    using Application::height;
    using Application::musicAndSound;
    using Application::scheduler;
    using Application::systemInfo;
    using Application::threadPool;
    using Application::timer;
    using Application::webUtils;
    using Application::width;
    using Application::xmlHttpRequest;
};

/*!
 Publishes a new TestApplication with its platform layer for the life of the
 object, and withdraws it afterwards.
*/
class PublishedApplication {
public:
    PublishedApplication() : application(std::make_shared<TestApplication>()) {
        com::tessarine::core::framework::Application::setInstance(application);
        application->createPlatformLayer();
    }

    ~PublishedApplication() {
        com::tessarine::core::framework::Application::setInstance(nullptr);
        // Whatever the test left on the main loop must not reach the next test.
        platform::MainLoop::getMain().runUntilIdle();
    }

    TestApplication& operator*() const { return *application; }
    TestApplication* operator->() const { return application.get(); }

    const std::shared_ptr<TestApplication> application;
};

} // namespace testsupport

#endif
