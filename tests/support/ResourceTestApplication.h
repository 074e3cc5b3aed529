#ifndef TESTS_SUPPORT_RESOURCETESTAPPLICATION_H
#define TESTS_SUPPORT_RESOURCETESTAPPLICATION_H

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "platform/MainLoop.h"
#include "support/FakeSystemInfo.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

namespace testsupport {

/*!
 A TestApplication that can also load over HTTP: the platform's web
 utilities and request prototype (libcurl), with fake system information.
*/
class ResourceTestApplication : public TestApplication {
public:
    void createPlatformLayer() override {
        TestApplication::createPlatformLayer();
        systemInfo = std::make_shared<FakeSystemInfo>();
        webUtils = std::make_shared<ios::com::tessarine::core::util::IOSWebUtils>();
        xmlHttpRequest = std::make_shared<ios::com::tessarine::core::net::IOSXMLHttpRequest>();
    }

    using Application::fileSystem;
    using Application::resourceManager;
    using Application::webUtils;
};

/*!
 Publishes a ResourceTestApplication, with every storage folder in a
 temporary folder, for the life of the object. Loopback requests go to the
 loopback server directly: no proxy of the environment stands between.
*/
class PublishedResourceApplication {
public:
    PublishedResourceApplication() : application(std::make_shared<ResourceTestApplication>()) {
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            unsetenv(name);
        }
        com::tessarine::core::framework::Application::setInstance(application);
        application->createPlatformLayer();
    }

    ~PublishedResourceApplication() {
        // Whatever the test left on the main loop must not reach the next test.
        platform::MainLoop::getMain().runUntilIdle();
        com::tessarine::core::framework::Application::setInstance(nullptr);
    }

    PublishedResourceApplication(const PublishedResourceApplication&) = delete;
    PublishedResourceApplication& operator=(const PublishedResourceApplication&) = delete;

    /*! Writes bytes as the file path (folders made) under the package folder, the root of APP_STORAGE. */
    void writePackageFile(const std::string& path, const std::string& bytes) const {
        const boost::filesystem::path file = boost::filesystem::path(storage.packageFolder) / path;
        boost::filesystem::create_directories(file.parent_path());
        std::ofstream(file.string(), std::ios::binary) << bytes;
    }

    /*! Copies the file from into the package folder as path. */
    void copyIntoPackage(const std::string& from, const std::string& path) const {
        std::ifstream source(from, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        writePackageFile(path, bytes);
    }

    StorageRoots storage;
    const std::shared_ptr<ResourceTestApplication> application;
};

} // namespace testsupport

#endif
