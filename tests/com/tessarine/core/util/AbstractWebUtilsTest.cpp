/*
 * Checks how the shared web utilities read a URL asynchronously, using a request that the tests
 * drive by hand. readContentsOfURLAsync puts a reader on the request as a listener and sends it;
 * the tests then fire progress, failure and load end and watch which callbacks run. Much of the
 * checking is about lifetime: the request owns its listeners and the reader holds the request, so
 * this cycle has to be broken at the load end or when sending fails. The last test covers the
 * names of the encoding codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/net/AbstractXMLHttpRequest.h"
#include "com/tessarine/core/util/AbstractWebUtils.h"
#include "platform/MainLoop.h"
#include "support/TestApplication.h"

using com::tessarine::core::Error;
using com::tessarine::core::IllegalStateException;
using com::tessarine::core::NullPointerException;
using com::tessarine::core::Object;
using com::tessarine::core::SPClass;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::net::SPXMLHttpRequestListener;
using com::tessarine::core::net::XMLHttpRequest;
using com::tessarine::core::net::XMLHttpRequestListener;
using com::tessarine::core::util::AbstractWebUtils;
using com::tessarine::core::util::StringEncoding;

namespace {

// The shared base with the platform's operations left out.
class PlainWebUtils : public AbstractWebUtils {
public:
    std::string encodeURL(const std::string& text) override { return text; }
    bool isURL(const std::string&) override { return false; }
    void openURL(const std::string&) override {}
    std::string resolveURL(const std::string& base, const std::string& relative) override { return base + relative; }
};

// A request driven by the test: it keeps its listeners as a request does and
// notifies them, over a copy, when the test says so.
class FakeRequest : public com::tessarine::core::net::AbstractXMLHttpRequest {
public:
    void addXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) override { listeners.push_back(listener); }
    void removeAllXMLHttpRequestListeners() override { listeners.clear(); }
    void abort() override {}
    std::string getResponseText(StringEncoding*, bool) override { return std::string(); }
    StringEncoding getResponseEncoding() const override { return com::tessarine::core::util::STRING_ENCODING_UTF8; }
    SPData getResponseData(bool) override { return SPData(); }
    std::string getResponseHeader(const std::string&) const override { return std::string(); }
    std::string getAllResponseHeaders() const override { return std::string(); }
    int32 getStatus() const override { return 0; }
    // The call is counted and the body kept before the refusal, so a send that throws is recorded
    // as well.
    void send(const SPData& body) override {
        ++sends;
        sentBody = body;
        if (refuseToSend) {
            QPLX_THROW(IllegalStateException, "The request is not opened.");
        }
    }
    SPClass getClass() const override { return Object::getClass(); }

    template <typename Notification> void notify(Notification notification) {
        // shared_from_this needs the request to be owned by a shared_ptr, so the tests create it
        // with make_shared. The cast leads from the base type to the interface the listeners
        // expect.
        const SPXMLHttpRequest self = std::dynamic_pointer_cast<XMLHttpRequest>(shared_from_this());
        // A listener may clear the list while it is being notified, as the reader does at the load
        // end. Looping over the list itself would then use invalid iterators; the copy also keeps
        // each listener alive until the round is over.
        const std::vector<SPXMLHttpRequestListener> copy = listeners;
        for (const SPXMLHttpRequestListener& listener : copy) {
            notification(*listener, self);
        }
    }
    void progress() {
        notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onProgress(self); });
    }
    // Sends a listener the start, error, timeout, abort and state change notifications in one go,
    // leaving out the load end, so that a test can show that none of these completes the read.
    void fail(const SPError& error) {
        notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onLoadStart(self); });
        notify([&](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onError(self, error); });
        notify(
            [&](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onTimeout(self, error); });
        notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onAbort(self); });
        notify(
            [](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onReadyStateChange(self); });
    }
    void loadEnd() {
        notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onLoadEnd(self); });
    }

    std::vector<SPXMLHttpRequestListener> listeners;
    int sends = 0;
    SPData sentBody;
    bool refuseToSend = false;
};

// Someone else's listener on the same request.
class IdleListener : public XMLHttpRequestListener {
public:
    void onLoadStart(const SPXMLHttpRequest&) override {}
    void onProgress(const SPXMLHttpRequest&) override {}
    void onAbort(const SPXMLHttpRequest&) override {}
    void onError(const SPXMLHttpRequest&, const SPError&) override {}
    void onLoad(const SPXMLHttpRequest&) override {}
    void onTimeout(const SPXMLHttpRequest&, const SPError&) override {}
    void onLoadEnd(const SPXMLHttpRequest&) override {}
    void onReadyStateChange(const SPXMLHttpRequest&) override {}
    SPClass getClass() const override { return XMLHttpRequestListener::classObject; }
};

// Gives each test a fresh request and a published application. The read helper records which
// request every callback was given, in the order the callbacks ran.
class ReadContentsOfURLAsyncTest : public ::testing::Test {
protected:
    ReadContentsOfURLAsyncTest() : request(std::make_shared<FakeRequest>()) {}

    void read() {
        // Only raw pointers are recorded. Shared ones would keep the request alive and spoil the
        // tests that wait for it to be freed.
        webUtils.readContentsOfURLAsync(
            request, [this](const SPXMLHttpRequest& r) { completions.push_back(r.get()); },
            [this](const SPXMLHttpRequest& r) { progresses.push_back(r.get()); });
    }

    // Declared first and so destroyed last, after the request and the utilities below.
    testsupport::PublishedApplication application;
    PlainWebUtils webUtils;
    std::shared_ptr<FakeRequest> request;
    std::vector<XMLHttpRequest*> completions;
    std::vector<XMLHttpRequest*> progresses;
};

TEST_F(ReadContentsOfURLAsyncTest, SendsWithoutABodyAndReportsProgress) {
    read();
    EXPECT_EQ(1, request->sends);
    EXPECT_FALSE(request->sentBody);
    // The one listener is the reader, which the call itself added to the request.
    ASSERT_EQ(1u, request->listeners.size());
    request->progress();
    request->progress();
    EXPECT_EQ((std::vector<XMLHttpRequest*>{request.get(), request.get()}), progresses);
    EXPECT_TRUE(completions.empty());
    // A reader whose request never ends stays; this one is let go.
    request->loadEnd();
}

TEST_F(ReadContentsOfURLAsyncTest, AFailedLoadCompletesOnceAtItsEndAfterEveryListenerIsRemoved) {
    request->addXMLHttpRequestListener(std::make_shared<IdleListener>());
    std::vector<size_t> listenersDuringCompletion;
    webUtils.readContentsOfURLAsync(request,
                                    [&](const SPXMLHttpRequest& r) {
                                        completions.push_back(r.get());
                                        // The size is taken inside the completion, because looking
                                        // afterwards could not tell whether the listeners went
                                        // before or after it ran.
                                        listenersDuringCompletion.push_back(request->listeners.size());
                                    },
                                    {});
    // The idle listener and the reader.
    ASSERT_EQ(2u, request->listeners.size());

    request->fail(std::make_shared<Error>(-1, "unreachable", nullptr));
    EXPECT_TRUE(completions.empty()) << "only the load end completes";

    request->loadEnd();
    EXPECT_EQ(std::vector<XMLHttpRequest*>{request.get()}, completions);
    EXPECT_EQ(std::vector<size_t>{0u}, listenersDuringCompletion) << "the listeners go before the completion runs";
    EXPECT_TRUE(request->listeners.empty()) << "the other listener is removed as well";
}

TEST_F(ReadContentsOfURLAsyncTest, ASecondLoadEndDoesNotCompleteAgain) {
    read();
    // The load end takes the reader off the request, so the test keeps its own pointer in order to
    // notify it directly afterwards.
    const SPXMLHttpRequestListener reader = request->listeners.at(0);
    request->loadEnd();
    reader->onLoadEnd(request);
    // Progress that arrives after the end is dropped too, although the progress callback was set.
    reader->onProgress(request);
    EXPECT_EQ(1u, completions.size());
    EXPECT_TRUE(progresses.empty());
}

TEST_F(ReadContentsOfURLAsyncTest, TheReaderIsFreedOnTheNextPassOfTheMainLoop) {
    read();
    // A weak pointer watches the request without holding it; expired() turns true once the last
    // owner lets go.
    const std::weak_ptr<FakeRequest> watched = request;
    request->loadEnd();
    // With the test's own reference gone, the reader is what still keeps the request alive.
    request.reset();
    EXPECT_FALSE(watched.expired()) << "the reader holds the request until the next pass";
    // Runs the pending pass, in which the reader is let go and the request with it.
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_TRUE(watched.expired()) << "the reader was not freed";
}

TEST_F(ReadContentsOfURLAsyncTest, EmptyCallbacksAreSkipped) {
    // Both callbacks are empty, so the reader has to check each one before calling it. The
    // listeners are removed at the load end all the same.
    webUtils.readContentsOfURLAsync(request, {}, {});
    request->progress();
    request->loadEnd();
    EXPECT_TRUE(request->listeners.empty());
}

TEST_F(ReadContentsOfURLAsyncTest, ARequestThatCannotBeSentLetsTheReaderGo) {
    request->refuseToSend = true;
    const std::weak_ptr<FakeRequest> watched = request;
    // The exception from send reaches the caller, but only after the reader has been taken off the
    // request. Left there, the two would hold each other.
    EXPECT_THROW(read(), IllegalStateException);
    EXPECT_TRUE(request->listeners.empty());
    // No main loop pass is run here: the request must be free as soon as the test's reference is
    // gone.
    request.reset();
    EXPECT_TRUE(watched.expired()) << "the reader still holds the request";
}

// A transfer that ends as the program does, after the application is gone: no main loop pass is to come, and the
// reader goes as soon as its completion has run, also when it throws.
TEST(ReadContentsOfURLAsyncAfterTheRunTest, TheReaderIsFreedAtTheLoadEnd) {
    // A plain test without the fixture, so no application is published while it runs.
    PlainWebUtils webUtils;
    for (const bool throwing : {false, true}) {
        SCOPED_TRACE(throwing ? "a completion that throws" : "a completion");
        auto request = std::make_shared<FakeRequest>();
        int completions = 0;
        webUtils.readContentsOfURLAsync(request,
                                        [&](const SPXMLHttpRequest&) {
                                            // Counted before the throw, so one completion is
                                            // expected in both rounds.
                                            ++completions;
                                            if (throwing) {
                                                QPLX_THROW(IllegalStateException, "the game's callback failed");
                                            }
                                        },
                                        {});
        const std::weak_ptr<FakeRequest> watched = request;
        if (throwing) {
            // The exception passes from the completion through the reader and notify out to
            // whoever reported the load end.
            EXPECT_THROW(request->loadEnd(), IllegalStateException);
        } else {
            request->loadEnd();
        }
        EXPECT_EQ(1, completions);
        request.reset();
        EXPECT_TRUE(watched.expired()) << "the reader was kept, and the request with it";
    }
}

TEST_F(ReadContentsOfURLAsyncTest, AnEmptyRequestIsRefused) {
    EXPECT_THROW(webUtils.readContentsOfURLAsync(SPXMLHttpRequest(), {}, {}), NullPointerException);
}

TEST(AbstractWebUtilsTest, EncodingNamesAreThoseOfTheEncodingCodes) {
    const struct {
        // Unsigned, because 0x94000100 is 2483028224 and does not fit a signed 32-bit integer.
        uint32 code;
        const char* name;
    } cases[] = {
        {4, "UTF-8"}, {1, "ASCII"}, {0x94000100, "UTF-16LE"}, {99, ""}, {0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, AbstractWebUtils::stringEncodingToString(static_cast<StringEncoding>(c.code))) << c.code;
    }
}

} // namespace
