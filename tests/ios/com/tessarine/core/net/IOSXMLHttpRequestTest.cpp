#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "platform/MainLoop.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"
#include "support/TestApplication.h"

using com::tessarine::core::NullPointerException;
using com::tessarine::core::SPClass;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::net::SPXMLHttpRequestListener;
using com::tessarine::core::net::XMLHttpRequest;
using com::tessarine::core::net::XMLHttpRequestListener;
using ios::com::tessarine::core::net::IOSXMLHttpRequest;

namespace {

// Writes down every notification, in order, with what came with it.
class RecordingListener : public XMLHttpRequestListener {
public:
    void onLoadStart(const SPXMLHttpRequest& request) override { note("loadStart", request); }
    void onProgress(const SPXMLHttpRequest& request) override { note("progress", request); }
    void onAbort(const SPXMLHttpRequest& request) override { note("abort", request); }
    void onError(const SPXMLHttpRequest& request, const SPError& error) override {
        note("error", request);
        errors.push_back(error);
    }
    void onLoad(const SPXMLHttpRequest& request) override { note("load", request); }
    void onTimeout(const SPXMLHttpRequest& request, const SPError&) override { note("timeout", request); }
    void onLoadEnd(const SPXMLHttpRequest& request) override { note("loadEnd", request); }
    void onReadyStateChange(const SPXMLHttpRequest& request) override { note("readyStateChange", request); }
    SPClass getClass() const override { return XMLHttpRequestListener::classObject; }

    std::vector<std::string> calls;
    std::vector<XMLHttpRequest*> requests;
    std::vector<SPError> errors;

private:
    void note(const std::string& call, const SPXMLHttpRequest& request) {
        calls.push_back(call);
        requests.push_back(request.get());
    }
};

const std::vector<std::string> errorThenLoadEnd = {"error", "loadEnd"};

class IOSXMLHttpRequestTest : public ::testing::Test {
protected:
    static void pump() { platform::MainLoop::getMain().runUntilIdle(); }

    testsupport::PublishedApplication app;
    std::shared_ptr<IOSXMLHttpRequest> request = std::make_shared<IOSXMLHttpRequest>();
    std::shared_ptr<RecordingListener> first = std::make_shared<RecordingListener>();
    std::shared_ptr<RecordingListener> second = std::make_shared<RecordingListener>();
};

} // namespace

TEST_F(IOSXMLHttpRequestTest, SendFailsOnTheNextPassWithErrorThenLoadEndToEachListener) {
    request->addXMLHttpRequestListener(first);
    request->addXMLHttpRequestListener(second);
    request->send(SPData());
    EXPECT_TRUE(first->calls.empty()) << "reported inside send";

    pump();
    for (const auto& listener : {first, second}) {
        EXPECT_EQ(errorThenLoadEnd, listener->calls);
        EXPECT_EQ((std::vector<XMLHttpRequest*>{request.get(), request.get()}), listener->requests);
        ASSERT_EQ(1u, listener->errors.size());
        ASSERT_TRUE(listener->errors[0]);
        EXPECT_EQ(0, listener->errors[0]->getCode());
        EXPECT_EQ("HTTP requests are not available in this build.", listener->errors[0]->getMessage());
    }

    pump();
    EXPECT_EQ(errorThenLoadEnd, first->calls) << "reported more than once";
}

TEST_F(IOSXMLHttpRequestTest, ASentRequestLivesUntilItsLoadEnd) {
    const std::weak_ptr<IOSXMLHttpRequest> watch = request;
    request->addXMLHttpRequestListener(first);
    request->send(SPData());
    request.reset();
    EXPECT_FALSE(watch.expired());

    pump();
    EXPECT_EQ(errorThenLoadEnd, first->calls);
    EXPECT_TRUE(watch.expired()) << "the finished request is kept for ever";
}

TEST_F(IOSXMLHttpRequestTest, RefusesAnEmptyListenerAndAddsAListenerOnce) {
    request->addXMLHttpRequestListener(first);
    try {
        request->addXMLHttpRequestListener(SPXMLHttpRequestListener());
        FAIL() << "an empty listener was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given listener cannot be null.",
                                             "IOSXMLHttpRequest::addXMLHttpRequestListener"));
    }
    request->addXMLHttpRequestListener(first);
    request->send(SPData());
    pump();
    EXPECT_EQ(errorThenLoadEnd, first->calls);
}

TEST_F(IOSXMLHttpRequestTest, RemovedListenersHearNothing) {
    request->addXMLHttpRequestListener(first);
    request->send(SPData());
    request->removeAllXMLHttpRequestListeners();
    request->addXMLHttpRequestListener(second);
    pump();
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(errorThenLoadEnd, second->calls);
}

// The reader of URL contents removes its listener at the load end and frees
// itself a pass later: its completion must come exactly once.
TEST_F(IOSXMLHttpRequestTest, TheURLReaderCompletesOnce) {
    ios::com::tessarine::core::util::IOSWebUtils webUtils;
    int completions = 0;
    SPXMLHttpRequest completed;
    webUtils.readContentsOfURLAsync(
        request,
        [&](const SPXMLHttpRequest& finished) {
            ++completions;
            completed = finished;
        },
        com::tessarine::core::util::WebUtils::RequestCallback());
    pump();
    EXPECT_EQ(1, completions);
    EXPECT_EQ(request, completed);
}

TEST_F(IOSXMLHttpRequestTest, TheApplicationMakesNewRequestsFromItAsPrototype) {
    app->xmlHttpRequest = request;
    const SPXMLHttpRequest made = app->createXMLHttpRequest();
    ASSERT_TRUE(made);
    EXPECT_NE(request.get(), made.get());
    EXPECT_TRUE(std::dynamic_pointer_cast<IOSXMLHttpRequest>(made));

    made->addXMLHttpRequestListener(first);
    made->send(SPData());
    pump();
    EXPECT_EQ(errorThenLoadEnd, first->calls);
}

// Without a main loop to wait for, the end is not lost: it comes at once.
TEST(IOSXMLHttpRequestWithoutApplicationTest, ReportsAtOnce) {
    const auto request = std::make_shared<IOSXMLHttpRequest>();
    const auto listener = std::make_shared<RecordingListener>();
    request->addXMLHttpRequestListener(listener);
    ::testing::internal::CaptureStdout();
    request->send(SPData());
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(errorThenLoadEnd, listener->calls);
    EXPECT_TRUE(testsupport::Logged(
        output, "QPLX_LOG_ERROR", "No scheduler to report the request's end on a later pass; it is reported at once."));
}

TEST(IOSXMLHttpRequestWithoutApplicationTest, AnUnownedRequestIsNotSent) {
    IOSXMLHttpRequest request;
    const auto listener = std::make_shared<RecordingListener>();
    request.addXMLHttpRequestListener(listener);
    ::testing::internal::CaptureStdout();
    request.send(SPData());
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_TRUE(
        testsupport::Logged(output, "QPLX_LOG_ERROR",
                            "A request that no shared pointer holds cannot be sent; its listeners hear nothing."));
}
