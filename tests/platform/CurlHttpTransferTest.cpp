/*
 * Runs blocking HTTP transfers that must fail, and checks how each failure is reported. One case
 * waits on a server that accepts a connection but gives no answer, until a time-out or the main
 * loop's end stops it. The other puts a substitute option setter into a copy of the libcurl table,
 * so that a chosen setting is refused before anything is transferred. Both expect perform to
 * return false and no response to be kept.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/CurlFunctions.h"
#include "platform/CurlHttpTransfer.h"
#include "platform/HttpTransfer.h"
#include "platform/MainLoop.h"
#include "support/SilentServer.h"

using platform::CurlFunctions;
using platform::CurlHttpTransfer;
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
    // The first two rows give 0 as the time-out and rely on the end request to stop the wait; the
    // last relies on its 300 milliseconds alone.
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
        // The call to perform blocks this thread, so a second one must ask for the end. It first
        // waits for the server to have a connection, which places the request within the wait and
        // not before it. In the other rows endDuring is false, so the thread finishes at once.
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
        // An empty message in the table means that the text is not compared, as for the time-out.
        if (!c.message.empty()) {
            EXPECT_EQ(c.message, failure.message);
        }
        EXPECT_FALSE(transfer->hasResponse());
    }
}

// The option the fake library below refuses, as a libcurl that does not know it would.
CURLoption refusedOption;

// Variadic so that its type matches the table's easy_setopt entry. A plain function pointer can
// carry no captured state, hence the refused option is a variable at namespace scope. Options
// other than that one are reported as accepted though nothing is set on the handle.
CURLcode refusingSetopt(CURL*, CURLoption option, ...) {
    return option == refusedOption ? CURLE_UNKNOWN_OPTION : CURLE_OK;
}

// A library that refuses one of the settings that keep a transfer safe: the transfer is not made, and its failure
// names the setting.
TEST_F(CurlHttpTransferTest, ATransferWhoseSafetySettingIsRefusedIsNotMade) {
    std::string error;
    const CurlFunctions* const system = CurlFunctions::get(error);
    ASSERT_NE(nullptr, system) << error;
    // A copy, because CurlFunctions::get hands out one shared table: changing that would affect
    // the other users of libcurl in this process. The remaining entries still point into the real
    // library.
    CurlFunctions refusing = *system;
    refusing.easy_setopt = &refusingSetopt;
    // The allowed protocols are tested twice, for an address and for a file path. The certificate
    // file is refused only in a row that also names one through the environment.
    const struct {
        CURLoption option;
        const char* name;
        bool isPath;
        bool withAuthorities;
    } cases[] = {
        {CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", false, false},
        {CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", true, false},
        {CURLOPT_REDIR_PROTOCOLS_STR, "CURLOPT_REDIR_PROTOCOLS_STR", false, false},
        {CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", false, false},
        {CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", false, false},
        {CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", false, false},
        {CURLOPT_CAINFO, "CURLOPT_CAINFO", false, true},
        {CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", false, false},
        {CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.isPath ? " for a file" : ""));
        refusedOption = c.option;
        // Set before the transfer is built, so that it is in place whenever the transfer reads it.
        if (c.withAuthorities) {
            setenv(HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE, "/etc/ssl/certs/ca-certificates.crt", 1);
        }
        MainLoop loop;
        // Built directly, not through HttpTransfer::create, in order to pass the altered table.
        const auto transfer =
            std::make_shared<CurlHttpTransfer>(loop, HttpTransfer::LARGEST_BODY_IN_MEMORY, &refusing);
        HttpTransfer::Request request;
        request.url = c.isPath ? "/etc/hostname" : "http://127.0.0.1:1/";
        request.isPath = c.isPath;
        request.method = "GET";
        HttpTransfer::Failure failure;
        EXPECT_FALSE(transfer->perform(request, failure));
        // Cleared after every row, or the rows after CURLOPT_CAINFO would run with a certificate
        // file too.
        unsetenv(HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE);
        EXPECT_EQ(CURLE_UNKNOWN_OPTION, failure.code);
        // The reason in brackets comes from the real library's easy_strerror, so the check holds
        // whatever wording the installed libcurl uses.
        EXPECT_EQ(std::string("The transfer was not made: the transfer library refused its setting ") + c.name +
                      " (" + system->easy_strerror(CURLE_UNKNOWN_OPTION) + ")",
                  failure.message);
        EXPECT_FALSE(transfer->hasResponse());
    }
}

} // namespace
