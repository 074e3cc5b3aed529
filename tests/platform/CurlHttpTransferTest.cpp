#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/HttpTransfer.h"
#include "platform/MainLoop.h"
#include "support/SilentServer.h"

using platform::HttpTransfer;
using platform::MainLoop;
using testsupport::SilentServer;

namespace {

class CurlHttpTransferTest : public ::testing::Test {
protected:
    CurlHttpTransferTest() {
        // Loopback addresses only: no proxy from the environment may stand between.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            unsetenv(name);
        }
    }
};

// The loop is each case's own: an end requested is requested for good.
TEST_F(CurlHttpTransferTest, ASynchronousWaitForASilentServerEndsAtItsTimeOutOrWhenTheProgramIsToEnd) {
    SilentServer server;
    const struct {
        const char* what;
        int32 timeout;
        bool endDuring;
        bool endBefore;
        bool timedOut;
        std::string message;
    } cases[] = {
        {"the end requested while it waits", 0, true, false, false, HttpTransfer::ENDING_MESSAGE},
        {"the end requested before", 0, false, true, false, HttpTransfer::ENDING_MESSAGE},
        {"a time-out", 300, false, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainLoop loop;
        const std::shared_ptr<HttpTransfer> transfer = HttpTransfer::create(loop);
        HttpTransfer::Request request;
        request.url = server.url("/never");
        request.method = "GET";
        request.timeoutMilliseconds = c.timeout;
        if (c.endBefore) {
            loop.requestEnd();
        }
        std::thread asker([&]() {
            if (c.endDuring && server.connectionWaiting()) {
                loop.requestEnd();
            }
        });
        HttpTransfer::Failure failure;
        const bool performed = transfer->perform(request, failure);
        asker.join();
        EXPECT_FALSE(performed);
        EXPECT_EQ(c.timedOut, failure.timedOut);
        if (!c.message.empty()) {
            EXPECT_EQ(c.message, failure.message);
        }
        EXPECT_FALSE(transfer->hasResponse());
    }
}

} // namespace
