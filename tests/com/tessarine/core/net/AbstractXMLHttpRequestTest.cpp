/*
 * Tests the bookkeeping that request classes share: defaults, listeners, the response error and
 * the table of requests in flight. StubRequest transfers nothing, so a test plays the transfer
 * itself by setting a status and calling the notify methods. ActingListener records those calls
 * and can change the request or its listeners in the middle of one. The table is static and holds
 * a shared reference to an asynchronous request from send until its load end, so several tests
 * watch reference counts through weak pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/net/AbstractXMLHttpRequest.h"
#include "support/ExceptionAssertions.h"
#include "support/FakeSystemInfo.h"
#include "support/TestApplication.h"

using com::tessarine::core::Class;
using com::tessarine::core::Error;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::NullPointerException;
using com::tessarine::core::SPClass;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::net::AbstractXMLHttpRequest;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::net::SPXMLHttpRequestListener;
using com::tessarine::core::net::XMLHttpRequestListener;
using com::tessarine::core::util::StringEncoding;

namespace {

// The shared logic with a status the test sets and no transfer.
class StubRequest : public AbstractXMLHttpRequest {
public:
    // The user agent is built from the published application's system info, so that must be in
    // place before a stub is made.
    StubRequest() { setDefaultUserAgent(); }
    void abort() override {}
    std::string getResponseText(StringEncoding*, bool) override { return std::string(); }
    StringEncoding getResponseEncoding() const override { return com::tessarine::core::util::STRING_ENCODING_UTF8; }
    SPData getResponseData(bool) override { return SPData(); }
    std::string getResponseHeader(const std::string&) const override { return std::string(); }
    std::string getAllResponseHeaders() const override { return std::string(); }
    int32 getStatus() const override { return status; }

    // Plain field that tests write to stand in for a server's answer; getResponseError reads it
    // through getStatus.
    int32 status = 0;
};

// Counts load ends and runs an action in each notification.
class ActingListener : public XMLHttpRequestListener {
public:
    void onLoadStart(const SPXMLHttpRequest&) override { act(); }
    void onProgress(const SPXMLHttpRequest&) override { act(); }
    void onAbort(const SPXMLHttpRequest&) override { act(); }
    void onError(const SPXMLHttpRequest&, const SPError&) override { act(); }
    void onLoad(const SPXMLHttpRequest&) override { act(); }
    void onTimeout(const SPXMLHttpRequest&, const SPError&) override { act(); }
    void onLoadEnd(const SPXMLHttpRequest&) override {
        // Counted before the action runs, so the count holds whatever the action does to the
        // request.
        ++loadEnds;
        act();
    }
    void onReadyStateChange(const SPXMLHttpRequest&) override { act(); }
    // The interface's class object serves here, as this listener declares none of its own.
    SPClass getClass() const override { return XMLHttpRequestListener::classObject; }

    std::function<void()> action;
    int calls = 0;
    int loadEnds = 0;

private:
    void act() {
        ++calls;
        // Calling an empty std::function would throw, so a listener without an action just counts.
        if (action) {
            action();
        }
    }
};

// Publishes an application with fake system info and holds the owner's reference to one fresh
// request per test.
class AbstractXMLHttpRequestTest : public ::testing::Test {
protected:
    AbstractXMLHttpRequestTest() {
        app->systemInfo = systemInfo;
        // Made in the body and not in the member's initializer, because the constructor of
        // StubRequest needs the system info assigned one line above.
        request = std::make_shared<StubRequest>();
    }

    // Declared first and so destroyed last: the application outlives the fixture's own reference
    // to the request.
    testsupport::PublishedApplication app;
    std::shared_ptr<testsupport::FakeSystemInfo> systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
    std::shared_ptr<StubRequest> request;
};

} // namespace

TEST_F(AbstractXMLHttpRequestTest, ANewRequestStartsUnsentWithTheSystemsUserAgent) {
    EXPECT_EQ(0, request->getReadyState());
    EXPECT_EQ("", request->getStatusText());
    EXPECT_EQ(0, request->getTotalBytes());
    EXPECT_EQ(0, request->getLoadedBytes());
    EXPECT_FALSE(request->getError());
    EXPECT_EQ(0, request->getTimeout());
    EXPECT_EQ(0, request->getCachePolicy());
    EXPECT_EQ(20480, request->getBufferSize());
    EXPECT_TRUE(request->isAsync());
    // Put together from the fake's own answers, so changing the fake's values does not break this
    // test.
    const std::string expected = "PevrixJS/1.4 (" + systemInfo->getPlatformName() + " " + systemInfo->getOSVersion() +
                                 "; " + systemInfo->getDeviceModelName() +
                                 ") AppleWebKit/999.00 (KHTML, like Gecko) Mobile Safari/9999.00.0";
    EXPECT_EQ(expected, request->getRequestHeaders().at("User-Agent"));

    // Setting a header under the same name replaces the default one, and open must not put the
    // default back.
    request->setRequestHeader("User-Agent", "mine");
    request->open("GET", "http://127.0.0.1/", true, "", "");
    EXPECT_EQ("mine", request->getRequestHeaders().at("User-Agent")) << "open keeps the headers";
}

TEST_F(AbstractXMLHttpRequestTest, KeepsEachListenerOnceAndRefusesAnEmptyOne) {
    const auto listener = std::make_shared<ActingListener>();
    request->addXMLHttpRequestListener(listener);
    request->addXMLHttpRequestListener(listener);
    // Removing a listener that was never added is harmless: the one registered above is still
    // called.
    request->removeXMLHttpRequestListener(std::make_shared<ActingListener>());
    try {
        request->addXMLHttpRequestListener(SPXMLHttpRequestListener());
        FAIL() << "an empty listener was taken";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException", "The given listener cannot be null.",
                                             "addXMLHttpRequestListener"));
    }
    request->notifyXMLHttpRequestListenersLoad();
    // One call after two adds shows that the second add was ignored. With duplicates kept, this
    // would be 2.
    EXPECT_EQ(1, listener->calls);

    request->removeXMLHttpRequestListener(listener);
    request->notifyXMLHttpRequestListenersLoad();
    EXPECT_EQ(1, listener->calls);
}

TEST_F(AbstractXMLHttpRequestTest, ResponseErrorFailsEveryStatusButOK) {
    // Success means exactly 200, so even 201 is a failure. A status without a known name, such as
    // 0, is shown as "STATUS_CODE 0" in the message.
    const struct {
        int32 status;
        bool failure;
        std::string message;
    } cases[] = {
        {200, false, ""},
        {404, true, "The server responded with status 404 (NOT_FOUND)"},
        {0, true, "The server responded with status 0 (STATUS_CODE 0)"},
        {201, true, "The server responded with status 201 (CREATED)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        request->status = c.status;
        const SPError error = request->getResponseError();
        // Stops the test on a mismatch, which keeps the checks below from reading an error that is
        // not there.
        ASSERT_EQ(c.failure, static_cast<bool>(error));
        if (error) {
            EXPECT_EQ(c.status, error->getCode());
            EXPECT_EQ(c.message, error->getMessage());
            // The error for a status is returned without being remembered, so one case cannot leak
            // into the next through getError.
            EXPECT_FALSE(request->getError()) << "the status error is not stored";
        }
    }

    const SPError stored = std::make_shared<Error>(7, "refused", nullptr);
    request->status = 200;
    // Notifying an error also stores it. The stored error then wins over the status: with 200 set,
    // getResponseError still returns this very object.
    request->notifyXMLHttpRequestListenersError(stored);
    EXPECT_EQ(stored, request->getResponseError());

    // Nonzero counts, 10 in total and 4 loaded, so that the zeros after open prove a reset. The
    // same open also clears the stored error.
    request->setTotalBytes(10);
    request->addLoadedBytes(4);
    request->open("GET", "http://127.0.0.1/", false, "", "");
    EXPECT_FALSE(request->getError());
    EXPECT_EQ(0, request->getTotalBytes());
    EXPECT_EQ(0, request->getLoadedBytes());
}

TEST_F(AbstractXMLHttpRequestTest, OnlyAsynchronousSendsStayInFlightUntilTheirLoadEnd) {
    // The table is shared by the whole process, so the checks compare with this count instead of
    // assuming an empty table.
    const size_t before = AbstractXMLHttpRequest::getInFlightRequestCount();
    request->open("GET", "http://127.0.0.1/", false, "", "");
    // A synchronous send leaves no entry behind, so the count is unchanged.
    request->send(SPData());
    EXPECT_EQ(before, AbstractXMLHttpRequest::getInFlightRequestCount());

    request->open("GET", "http://127.0.0.1/", true, "", "");
    request->send(SPData());
    request->send(SPData());
    // Two sends of the same request count once, and the single load end below is enough to take it
    // out again.
    EXPECT_EQ(before + 1, AbstractXMLHttpRequest::getInFlightRequestCount()) << "re-sending adds a second entry";
    request->notifyXMLHttpRequestListenersLoadEnd();
    EXPECT_EQ(before, AbstractXMLHttpRequest::getInFlightRequestCount());

    // At the program's end the table lets go of what is still in flight.
    request->send(SPData());
    const std::weak_ptr<StubRequest> watch = request;
    // Leaves the table as the sole owner, so the weak pointer can expire only if the release
    // really lets go.
    request.reset();
    AbstractXMLHttpRequest::releaseInFlightRequests();
    // Zero and not the earlier count: the release empties the whole table, including entries that
    // other code put there.
    EXPECT_EQ(0u, AbstractXMLHttpRequest::getInFlightRequestCount());
    EXPECT_TRUE(watch.expired());
}

// The in-flight table may hold the last reference: a listener that drops
// the owner's one in load end must not pull the request from under the
// listeners after it.
TEST_F(AbstractXMLHttpRequestTest, ALoadEndListenerMayDropTheLastReference) {
    const auto first = std::make_shared<ActingListener>();
    const auto second = std::make_shared<ActingListener>();
    // The order matters: the listener that drops the reference has to be called before the one
    // that checks the request is still usable.
    request->addXMLHttpRequestListener(first);
    request->addXMLHttpRequestListener(second);
    const std::weak_ptr<StubRequest> watch = request;
    request->open("GET", "http://127.0.0.1/", true, "", "");
    request->send(SPData());
    // A plain pointer on purpose: a shared copy held by the test would keep the request alive and
    // hide a premature destruction.
    StubRequest* const raw = request.get();
    first->action = [this]() { request.reset(); };
    // The first listener empties the fixture's pointer, the second must still be reached, and once
    // the call returns nothing may hold the request, which the expired weak pointer confirms.
    raw->notifyXMLHttpRequestListenersLoadEnd();
    EXPECT_EQ(1, second->loadEnds);
    EXPECT_TRUE(watch.expired());
}

TEST_F(AbstractXMLHttpRequestTest, ListenersMayRemoveListenersWhileCalled) {
    const auto first = std::make_shared<ActingListener>();
    const auto second = std::make_shared<ActingListener>();
    request->addXMLHttpRequestListener(first);
    request->addXMLHttpRequestListener(second);
    // Clears the whole list from inside a notification, including the listener that has yet to be
    // called.
    first->action = [this]() { request->removeAllXMLHttpRequestListeners(); };
    request->notifyXMLHttpRequestListenersProgress();
    // The second listener still gets the round that was under way when it was removed; the next
    // round reaches neither, so the first one's count stays at 1.
    EXPECT_EQ(1, second->calls) << "the notification walks a copy";
    request->notifyXMLHttpRequestListenersProgress();
    EXPECT_EQ(1, first->calls);
}

// These types are registered for lookup by name, but newInstance refuses them. No application is
// published, since no request is made.
TEST(AbstractXMLHttpRequestClassesTest, AreKnownByNameButNeverMadeByIt) {
    for (const char* name : {"com::tessarine::core::net::XMLHttpRequestListener",
                             "com::tessarine::core::net::XMLHttpRequest",
                             "com::tessarine::core::net::AbstractXMLHttpRequest"}) {
        SCOPED_TRACE(name);
        try {
            Class::forName(name)->newInstance();
            FAIL() << "made by name";
        } catch (const IllegalStateException& e) {
            // Looks for the text inside the message instead of comparing the whole, so whatever
            // surrounds it does not matter. It also tells this refusal from another
            // IllegalStateException.
            EXPECT_NE(std::string::npos, e.getMessage().find(std::string("Cannot instantiate '") + name + "' class"));
        }
    }
}
