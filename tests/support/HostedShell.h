#ifndef TESTS_SUPPORT_HOSTEDSHELL_H
#define TESTS_SUPPORT_HOSTEDSHELL_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/ValueHolder.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/ApplicationEvent.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "platform/MainLoop.h"

namespace testsupport {

/*! The application of a hosted shell: tests may give it a GL context of their own. */
class HostedApplication : public ios::com::tessarine::core::framework::IOSApplication {
public:
    explicit HostedApplication(ios::com::tessarine::core::framework::QPLXUIApplicationDelegate* delegate)
        : IOSApplication(delegate) {}

    using Application::fileSystem;
    using Application::glContext;
    using Application::height;
    using Application::input;
    using Application::width;
};

/*!
 The shell hosted around a test's own application and root view controller
 (the delegate's initWithIOSApplication): no window, no GL view, no
 configuration, no services; the application is never initialised. It is
 the published application while the object lives.
*/
class HostedShell {
public:
    HostedShell()
        : delegate(new ios::com::tessarine::core::framework::QPLXUIApplicationDelegate(
              ios::com::tessarine::core::framework::QPLXUIApplicationDelegate::Screen())),
          application(std::make_shared<HostedApplication>(delegate.get())),
          controller(std::make_shared<ios::com::tessarine::core::framework::QPLXUIViewController>(application)) {
        delegate->initWithIOSApplication(application, controller);
    }

    ~HostedShell() {
        // No frame may come once the application is withdrawn.
        controller->stop();
        delegate.reset();
        com::tessarine::core::framework::Application::setInstance(nullptr);
        // Whatever the test left on the main loop must not reach the next test.
        platform::MainLoop::getMain().runUntilIdle();
    }

    HostedShell(const HostedShell&) = delete;
    HostedShell& operator=(const HostedShell&) = delete;

    // A test may hand the delegate on (to the program): the application's pointer to it stays good while the
    // new owner lives.
    std::unique_ptr<ios::com::tessarine::core::framework::QPLXUIApplicationDelegate> delegate;
    const std::shared_ptr<HostedApplication> application;
    const std::shared_ptr<ios::com::tessarine::core::framework::QPLXUIViewController> controller;
};

/*!
 Writes down every notice it hears, in order: "launched", "activated", ...
 for the dedicated ones, "event <type>" for application events, followed by
 " <number>" for a number and " <width>x<height>" for a size.
*/
class NoticeRecorder : public com::tessarine::core::framework::ApplicationAdapter {
public:
    std::vector<std::string> notices;

    void applicationLaunched(const com::tessarine::core::framework::SPApplicationEvent&) override {
        notices.push_back("launched");
    }
    void applicationFinished(const com::tessarine::core::framework::SPApplicationEvent&) override {
        notices.push_back("finished");
    }
    void applicationDeactivating(const com::tessarine::core::framework::SPApplicationEvent&) override {
        notices.push_back("deactivating");
    }
    void applicationSuspended(const com::tessarine::core::framework::SPApplicationEvent&) override {
        notices.push_back("suspended");
    }
    void applicationActivatingFromSuspension(const com::tessarine::core::framework::SPApplicationEvent&) override {
        notices.push_back("activating");
    }
    void applicationActivated(const com::tessarine::core::framework::SPApplicationEvent&) override {
        notices.push_back("activated");
    }
    void applicationEvent(const com::tessarine::core::framework::SPApplicationEvent& event) override {
        std::string notice = "event " + std::to_string(event->getType());
        const com::tessarine::core::SPObject data = event->getData();
        if (const auto number = std::dynamic_pointer_cast<com::tessarine::core::Number>(data)) {
            notice += " " + number->toString();
        } else if (const auto size =
                       std::dynamic_pointer_cast<com::tessarine::core::ValueHolder<com::tessarine::core::Dimension2D>>(
                           data)) {
            notice += " " + std::to_string(static_cast<int>(size->getValue().width)) + "x" +
                      std::to_string(static_cast<int>(size->getValue().height));
        } else if (data) {
            notice += " ?";
        }
        notices.push_back(notice);
    }
};

} // namespace testsupport

#endif
