#ifndef TESTS_SUPPORT_STARTUPFIXTURE_H
#define TESTS_SUPPORT_STARTUPFIXTURE_H

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/ApplicationContext.h"
#include "support/TestApplication.h"
#include "support/TestServices.h"

namespace frameworktest {

/*!
 A published application and an application context to start from a
 configuration of test services; whatever a test starts is ended afterwards.
*/
class StartUpFixture : public ::testing::Test {
protected:
    void SetUp() override { forgetServices(); }

    void TearDown() override {
        if (started) {
            try {
                context->end();
            } catch (const std::exception&) {
            }
        }
        forgetServices();
        com::tessarine::core::Logger::setMinimumLevel(0);
    }

    /*! Runs the context's init, its log captured in output; a failure is kept in failureClass and failureMessage. */
    bool start(const com::tessarine::core::SPDictionary& configuration) {
        failureClass.clear();
        failureMessage.clear();
        ::testing::internal::CaptureStdout();
        try {
            context->init(application.application, configuration);
            started = true;
        } catch (const com::tessarine::core::Exception& e) {
            failureClass = e.getClass()->getName();
            failureMessage = e.getMessage();
        } catch (const std::exception& e) {
            failureClass = "std::exception";
            failureMessage = e.what();
        }
        output = ::testing::internal::GetCapturedStdout();
        return started;
    }

    /*! Runs the context's end, its log captured in output. */
    void end() {
        started = false;
        ::testing::internal::CaptureStdout();
        try {
            context->end();
        } catch (...) {
            output = ::testing::internal::GetCapturedStdout();
            throw;
        }
        output = ::testing::internal::GetCapturedStdout();
    }

    /*! The start failed with a plain Exception whose message begins with head. */
    ::testing::AssertionResult failedPlainly(const std::string& head) const {
        return failedWith("com::tessarine::core::Exception", head);
    }

    /*! The start failed with an exception of class className whose message begins with head. */
    ::testing::AssertionResult failedWith(const std::string& className, const std::string& head) const {
        if (started) {
            return ::testing::AssertionFailure() << "the start succeeded";
        }
        if (failureClass != className) {
            return ::testing::AssertionFailure() << "failed with " << failureClass << ": " << failureMessage;
        }
        if (failureMessage.compare(0, head.size(), head) != 0) {
            return ::testing::AssertionFailure()
                   << "\"" << failureMessage << "\" does not begin with \"" << head << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    testsupport::PublishedApplication application;
    const com::tessarine::core::framework::SPApplicationContext context =
        std::make_shared<com::tessarine::core::framework::ApplicationContext>();
    bool started = false;
    std::string output;
    std::string failureClass;
    std::string failureMessage;
};

} // namespace frameworktest

#endif
