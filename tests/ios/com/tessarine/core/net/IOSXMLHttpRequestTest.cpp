/*
 * Runs the iOS HTTP request against a loopback server and local files, with real transfers driven
 * by the main loop. A listener writes down each notification with the ready state it saw, and the
 * tests compare these lists along with status, headers, body and error. An asynchronous request is
 * opened and sent, and the main loop then runs until load end is heard; a synchronous one has
 * reported everything when send returns. The fixture's request and listener serve a whole test, so
 * a test that sends several times has to clear the recorded calls and the ended flag itself.
 * Variables and limits of the process are changed only around the cases that need them.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "platform/BodyMemory.h"
#include "platform/GrowingBlock.h"
#include "platform/HttpTransfer.h"
#include "platform/MainLoop.h"
#include "support/AddressSpaceLimit.h"
#include "support/FakeSystemInfo.h"
#include "support/LogAssertions.h"
#include "support/LoopbackServer.h"
#include "support/StorageRoots.h"
#include "support/TestApplication.h"

using com::tessarine::core::Class;
using com::tessarine::core::Data;
using com::tessarine::core::SPClass;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::net::AbstractXMLHttpRequest;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::net::XMLHttpRequest;
using com::tessarine::core::net::XMLHttpRequestListener;
using com::tessarine::core::util::StringEncoding;
using ios::com::tessarine::core::net::IOSXMLHttpRequest;

namespace {

typedef std::vector<std::string> Calls;

// Writes down every notification with the ready state it saw ("change:2"),
// and the errors that came with them.
class RecordingListener : public XMLHttpRequestListener {
public:
    void onLoadStart(const SPXMLHttpRequest& request) override { note("loadStart", request); }
    void onProgress(const SPXMLHttpRequest& request) override { note("progress", request); }
    void onAbort(const SPXMLHttpRequest& request) override { note("abort", request); }
    void onError(const SPXMLHttpRequest& request, const SPError& error) override {
        // Stored before the hook runs, so an action called from this notification can already read
        // the error.
        this->error = error;
        note("error", request);
    }
    void onLoad(const SPXMLHttpRequest& request) override { note("load", request); }
    void onTimeout(const SPXMLHttpRequest& request, const SPError& error) override {
        this->error = error;
        note("timeout", request);
    }
    void onLoadEnd(const SPXMLHttpRequest& request) override {
        // The waiting loops watch this flag. Load end is the last notification of a transfer, so a
        // loop that stops here has missed nothing.
        ended = true;
        note("loadEnd", request);
    }
    void onReadyStateChange(const SPXMLHttpRequest& request) override { note("change", request); }
    SPClass getClass() const override { return XMLHttpRequestListener::classObject; }

    Calls calls;
    SPError error;
    // The listener does not reset this. A test that sends again must set it to false first, or its
    // wait ends on the previous transfer's load end.
    bool ended = false;
    // Optional hook, called after each recorded line with the name alone, without the state. Tests
    // use it to abort, read or release the request from inside a notification.
    std::function<void(const std::string&, const SPXMLHttpRequest&)> action;

private:
    void note(const std::string& call, const SPXMLHttpRequest& request) {
        calls.push_back(call + ":" + std::to_string(request->getReadyState()));
        if (action) {
            action(call, request);
        }
    }
};

// What a listener hears of a successful asynchronous load once progress is folded. The load start
// comes with state 3, ahead of the change to 2, so the states do not simply rise, and the tests
// hold this order fast.
const Calls asynchronousSuccess = {"change:1", "loadStart:3", "change:2", "progress:3",
                                   "change:3", "change:4",    "load:4",   "loadEnd:4"};

// The calls with each run of "progress:3", "change:3" pairs folded into one pair.
Calls foldProgress(const Calls& calls) {
    // How many blocks a body arrives in is up to the network, so raw lists differ from run to run.
    // Folding makes them comparable: progress:3, change:3, progress:3, change:3, change:4 becomes
    // progress:3, change:3, change:4.
    Calls folded;
    for (size_t i = 0; i < calls.size(); ++i) {
        const bool pair = calls[i] == "progress:3" && i + 1 < calls.size() && calls[i + 1] == "change:3";
        // A pair is dropped only if the folded list already ends in one, which shows by progress:3
        // in the place before its last. The first pair of a run therefore stays.
        if (pair && folded.size() >= 2 && folded[folded.size() - 2] == "progress:3") {
            // Steps onto the pair's change:3; the loop's own step then moves past it.
            ++i;
            continue;
        }
        folded.push_back(calls[i]);
    }
    return folded;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty text as well, so an empty
// result does not tell a missing file from an empty one.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class IOSXMLHttpRequestTest : public ::testing::Test {
protected:
    IOSXMLHttpRequestTest() {
        // Loopback addresses only: no proxy from the environment may stand between.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            unsetenv(name);
        }
        app->systemInfo = std::make_shared<testsupport::FakeSystemInfo>();
        request = std::make_shared<IOSXMLHttpRequest>();
        request->addXMLHttpRequestListener(listener);
        // mkdtemp writes the unique name over the X's in place, so the template has to be a
        // writable array and not a string literal.
        char folderTemplate[] = "/tmp/pevrixjs-http-XXXXXX";
        folder = mkdtemp(folderTemplate);
    }

    ~IOSXMLHttpRequestTest() override {
        // Removes whatever a test has put into its folder. A symbolic link in there is removed as
        // a link, and the file it points to is left alone.
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }

    // Runs the main loop until the listener heard its load end, at most 5 seconds.
    bool runUntilLoadEnd(const std::shared_ptr<RecordingListener>& watched) {
        // Returns false when the time runs out, so a transfer that hangs fails its test and does
        // not block the run.
        return platform::MainLoop::getMain().runUntil([&watched]() { return watched->ended; }, 5000000000LL);
    }

    // Opens, sends without a body and waits for the load end. The listener is not cleared here: if
    // ended is still true from an earlier transfer, the wait does not cover the new one. A
    // synchronous request has ended before the wait begins.
    bool get(const std::string& url, bool async = true) {
        request->open("GET", url, async, "", "");
        request->send(SPData());
        return runUntilLoadEnd(listener);
    }

    testsupport::PublishedApplication app;
    testsupport::LoopbackServer server;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<IOSXMLHttpRequest> request;
    std::string folder;
};

} // namespace

TEST_F(IOSXMLHttpRequestTest, AnAsynchronousTransferReportsInOrderAndKeepsTheBody) {
    ASSERT_TRUE(server.isRunning());
    // The count belongs to the whole class, so the test compares with its value at the start and
    // not with zero.
    const size_t inFlight = AbstractXMLHttpRequest::getInFlightRequestCount();
    ASSERT_TRUE(get(server.url("/chunked")));
    EXPECT_EQ(asynchronousSuccess, foldProgress(listener->calls));
    EXPECT_EQ(200, request->getStatus());
    EXPECT_EQ("OK", request->getStatusText());
    EXPECT_FALSE(request->getResponseError());
    // A chunked response announces no length, hence -1 as the total, while the bytes loaded are
    // counted: 5 + 4 + 5 = 14 for alpha, beta and gamma.
    EXPECT_EQ(-1, request->getTotalBytes());
    EXPECT_EQ(14, request->getLoadedBytes());
    EXPECT_EQ("alphabetagamma", request->getResponseText(nullptr, false));
    // The true asks for the buffer to be cleared by this read. The read before it passed false and
    // left the body in place, so only the read that follows finds nothing.
    EXPECT_EQ("alphabetagamma", request->getResponseData(true)->toString());
    EXPECT_EQ("", request->getResponseText(nullptr, false)) << "the buffer was cleared";
    EXPECT_EQ(inFlight, AbstractXMLHttpRequest::getInFlightRequestCount());
}

TEST_F(IOSXMLHttpRequestTest, StatusesEndOnTheSuccessPathWithTheirLengths) {
    ASSERT_TRUE(server.isRunning());
    // An answer with status 404 is still a load, not an error: the notifications end in load, and
    // the complaint about the status is found in getResponseError. No such error is expected where
    // the last column is null. The redirect is followed, as its final status 200 shows, and a body
    // without an announced length has -1 as its total.
    const struct {
        const char* path;
        int32 status;
        const char* statusText;
        int64 totalBytes;
        const char* body;
        const char* responseError;
    } cases[] = {
        {"/status/404", 404, "NOT_FOUND", 10, "status 404", "The server responded with status 404 (NOT_FOUND)"},
        {"/status/201", 201, "CREATED", 10, "status 201", "The server responded with status 201 (CREATED)"},
        {"/redirect", 200, "OK", 10, "status 200", nullptr},
        {"/lengthless", 200, "OK", -1, "no length here", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        listener->ended = false;
        listener->calls.clear();
        ASSERT_TRUE(get(server.url(c.path)));
        // The last call is loadEnd, so the one before it tells how the transfer ended: load,
        // error, timeout or abort.
        EXPECT_EQ("load:4", listener->calls.at(listener->calls.size() - 2));
        EXPECT_EQ(c.status, request->getStatus());
        EXPECT_EQ(c.statusText, request->getStatusText());
        EXPECT_EQ(c.totalBytes, request->getTotalBytes());
        EXPECT_EQ(c.body, request->getResponseText(nullptr, false));
        const SPError error = request->getResponseError();
        EXPECT_EQ(c.responseError != nullptr, static_cast<bool>(error));
        if (error && c.responseError != nullptr) {
            EXPECT_EQ(c.status, error->getCode());
            EXPECT_EQ(c.responseError, error->getMessage());
        }
    }
}

TEST_F(IOSXMLHttpRequestTest, ResponseHeadersAreReadIgnoringCaseAndListedInArrivalOrder) {
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(get(server.url("/status/200")));
    EXPECT_EQ("10", request->getResponseHeader("content-LENGTH"));
    // A header that did not arrive reads as an empty text and is no error.
    EXPECT_EQ("", request->getResponseHeader("X-Absent"));
    const std::string all = request->getAllResponseHeaders();
    // Each header is a line ended by a bare newline. The carriage return that HTTP sends before it
    // must be gone, as the last check confirms.
    const std::string::size_type type = all.find("Content-Type: text/plain\n");
    const std::string::size_type length = all.find("Content-Length: 10\n");
    ASSERT_NE(std::string::npos, type) << all;
    ASSERT_NE(std::string::npos, length) << all;
    EXPECT_LT(type, length) << "the server sends the type first";
    EXPECT_EQ(std::string::npos, all.find('\r'));
}

TEST_F(IOSXMLHttpRequestTest, RequestsCarryTheDefaultTypeUnlessTheCallerGivesOneInAnyCase) {
    ASSERT_TRUE(server.isRunning());
    request->open("POST", server.url("/echo"), true, "", "");
    request->send(Data::New("hello"));
    ASSERT_TRUE(runUntilLoadEnd(listener));
    std::string echo = request->getResponseText(nullptr, false);
    EXPECT_NE(std::string::npos, echo.find("POST /echo\n")) << echo;
    EXPECT_NE(std::string::npos, echo.find("Content-Type: text/plain;charset=UTF-8\n")) << echo;
    // The expected agent is taken from the request's own header map, so the test does not depend
    // on how that text is put together.
    EXPECT_NE(std::string::npos, echo.find("User-Agent: " + request->getRequestHeaders().at("User-Agent") + "\n"))
        << echo;
    // The echo closes with the body, so its last five characters must be "hello".
    EXPECT_EQ("hello", echo.substr(echo.size() - 5));

    listener->ended = false;
    // Both headers are set before open, and the echo shows that open keeps them. The lower-case
    // name takes the place of the default Content-Type and goes out as the caller wrote it.
    request->setRequestHeader("content-type", "application/json");
    request->setRequestHeader("User-Agent", "tester");
    request->open("POST", server.url("/echo"), true, "", "");
    request->send(Data::New("{}"));
    ASSERT_TRUE(runUntilLoadEnd(listener));
    echo = request->getResponseText(nullptr, false);
    EXPECT_NE(std::string::npos, echo.find("content-type: application/json\n")) << echo;
    EXPECT_EQ(std::string::npos, echo.find("text/plain;charset=UTF-8")) << "the caller's type goes out alone";
    EXPECT_NE(std::string::npos, echo.find("User-Agent: tester\n")) << echo;
}

TEST_F(IOSXMLHttpRequestTest, AnExpiredTimeOutIsReportedAsATimeOut) {
    ASSERT_TRUE(server.isRunning());
    // The request gives up after 1500 ms, while the address asks the server for 4000. The message
    // gives the limit in seconds with two decimals, so 1500 becomes 1.50. No change:2 is heard,
    // because no response had begun.
    request->setTimeout(1500);
    ASSERT_TRUE(get(server.url("/slow?ms=4000")));
    EXPECT_EQ((Calls{"change:1", "loadStart:3", "change:4", "timeout:4", "loadEnd:4"}), listener->calls);
    ASSERT_TRUE(listener->error);
    EXPECT_EQ(0, listener->error->getCode());
    EXPECT_EQ("Timeout (1.50 seconds)", listener->error->getMessage());
    // The listener and the request hold the same error object, not two equal ones.
    EXPECT_EQ(listener->error, request->getError());
}

TEST_F(IOSXMLHttpRequestTest, SynchronousTransfersReportOnlyTheirEnd) {
    ASSERT_TRUE(server.isRunning());
    const struct {
        std::string url;
        int32 timeout;
        Calls calls;
        std::string error;
    } cases[] = {
        {server.url("/status/404"), 0, {"change:4", "load:4", "loadEnd:4"}, ""},
        {server.url("/slow?ms=2000"), 200, {"change:4", "timeout:4", "loadEnd:4"}, "Timeout (0.20 seconds)"},
        {"http://127.0.0.1:1/", 0, {"change:4", "error:4", "loadEnd:4"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        request->setTimeout(c.timeout);
        request->open("GET", c.url, false, "", "");
        // Cleared after open, so the change:1 that open reports is left out and the lists hold
        // only what send reports.
        listener->calls.clear();
        listener->error = SPError();
        ::testing::internal::CaptureStdout();
        request->send(SPData());
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.calls, listener->calls) << "all of it inside send";
        // The text is empty when no error is expected or when its wording is left open, as for the
        // refused connection.
        if (!c.error.empty()) {
            ASSERT_TRUE(listener->error);
            EXPECT_EQ(c.error, listener->error->getMessage());
        }
    }
    // The status is read straight after send, with no run of the main loop between, so the 404
    // must be there when send returns.
    EXPECT_EQ(404, [&]() {
        request->open("GET", server.url("/status/404"), false, "", "");
        request->send(SPData());
        return request->getStatus();
    }());
}

TEST_F(IOSXMLHttpRequestTest, AbortEndsARunningTransferAndDoesNothingWhenIdle) {
    ASSERT_TRUE(server.isRunning());
    // Nothing has been sent yet, so this abort must stay silent.
    request->abort();
    EXPECT_TRUE(listener->calls.empty());

    // Aborts from inside a notification, while the request is still in the middle of starting. The
    // listener then hears change:4, abort and load end, and neither load nor error.
    listener->action = [](const std::string& call, const SPXMLHttpRequest& request) {
        if (call == "loadStart") {
            request->abort();
        }
    };
    ASSERT_TRUE(get(server.url("/slow?ms=1000")));
    EXPECT_EQ((Calls{"change:1", "loadStart:3", "change:4", "abort:4", "loadEnd:4"}), listener->calls);
    // The condition is never true, so the loop runs for the whole 100 ms and a late callback of
    // the aborted transfer has time to show itself.
    platform::MainLoop::getMain().runUntil([]() { return false; }, 100000000LL);
    EXPECT_EQ(5u, listener->calls.size()) << "nothing follows the abort";
    request->abort();
    EXPECT_EQ(5u, listener->calls.size());
}

TEST_F(IOSXMLHttpRequestTest, AnEmptyMethodOrURLSendsNothing) {
    for (const auto& target : {std::make_pair(std::string(), std::string("http://127.0.0.1:1/")),
                               std::make_pair(std::string("GET"), std::string())}) {
        request->open(target.first, target.second, true, "", "");
        listener->calls.clear();
        request->send(SPData());
        // The main loop gets 50 ms in which no notification may come, not even load end. Code that
        // waits for the load end of such a request would therefore wait in vain, so it has to
        // check its method and URL first.
        platform::MainLoop::getMain().runUntil([]() { return false; }, 50000000LL);
        EXPECT_TRUE(listener->calls.empty());
    }
}

TEST_F(IOSXMLHttpRequestTest, AResponseFileGetsTheBodyAndItsFolders) {
    ASSERT_TRUE(server.isRunning());
    const std::string path = folder + "/made/on/demand/body.txt";
    // The folders made, on and demand do not exist yet; the request has to create them for the
    // file.
    request->setResponseFilePath(path, true);
    ASSERT_TRUE(get(server.url("/chunked")));
    EXPECT_EQ(asynchronousSuccess, foldProgress(listener->calls));
    EXPECT_EQ("alphabetagamma", readFile(path));
    EXPECT_EQ("", request->getResponseText(nullptr, false)) << "nothing is kept in memory";
    EXPECT_FALSE(request->getResponseData(false));

    // A plain file where a folder should be: neither the file nor its folder can be made.
    std::ofstream(folder + "/blocker") << "x";
    // Both kinds of request fail with the same code and message, but their lists differ, as the
    // two expectations below show.
    for (const bool async : {true, false}) {
        SCOPED_TRACE(async);
        request->setResponseFilePath(folder + "/blocker/body.txt", true);
        listener->calls.clear();
        listener->ended = false;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(get(server.url("/status/200"), async));
        ::testing::internal::GetCapturedStdout();
        // An asynchronous request fails once the response has begun, so its error is heard in
        // state 2, before the change to 4. A synchronous one changes to 4 first and then reports
        // the error. The list starts at change:1 because the calls were cleared before open.
        const Calls expected = async ? Calls{"change:1", "loadStart:3", "change:2", "error:2", "change:4", "loadEnd:4"}
                                     : Calls{"change:1", "change:4", "error:4", "loadEnd:4"};
        EXPECT_EQ(expected, listener->calls);
        ASSERT_TRUE(listener->error);
        EXPECT_EQ(0, listener->error->getCode());
        EXPECT_EQ("Cant write file", listener->error->getMessage());
    }

    // A file that takes no bytes (a full disk): the body is lost, so the load is not a success.
    request->setResponseFilePath("/dev/full", true);
    listener->calls.clear();
    listener->ended = false;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(get(server.url("/status/200")));
    ::testing::internal::GetCapturedStdout();
    // The device /dev/full can be opened but refuses each write. The failure therefore comes with
    // the first bytes, in state 3, and not in state 2 as with a file that could not be created.
    EXPECT_EQ((Calls{"change:1", "loadStart:3", "change:2", "error:3", "change:4", "loadEnd:4"}), listener->calls);
    ASSERT_TRUE(listener->error);
    EXPECT_EQ("Cant write file", listener->error->getMessage());
}

// A body past the bound ends its request with an error, at the block that would take it past the bound or, when
// the response announces such a length, at once: in memory and in a response file alike. On its way to the bound
// a body in memory never takes more than the bound and a step of its growth, not two copies of itself.
TEST_F(IOSXMLHttpRequestTest, ABodyPastWhatMemoryMayHoldFailsTheRequest) {
    ASSERT_TRUE(server.isRunning());
    // Four times 1024 times 1024 is 4194304, the number that the message below has to contain.
    const int64 bound = 4 * 1024 * 1024;
    const std::string tooLarge = "The response is larger than the 4194304 bytes a request keeps in memory";
    // In memory the listener is told that the response is too large. With a response file it hears
    // only "Cant write file", and the reason is found in the log. The last row stays below the
    // bound and must arrive whole.
    const struct {
        const char* path;
        bool async;
        bool toFile;
        const char* error; // none: the body arrives whole
        int64 length;
    } cases[] = {
        {"/endless", true, false, tooLarge.c_str(), 0},
        {"/endless", false, false, tooLarge.c_str(), 0},
        {"/large?mb=8", true, false, tooLarge.c_str(), 0},
        {"/large?mb=8", true, true, "Cant write file", 0},
        {"/endless", true, true, "Cant write file", 0},
        {"/large?mb=2", true, true, nullptr, 2 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.async ? " async" : " sync") + (c.toFile ? " to a file" : ""));
        // The bound is given to the constructor, so each case makes a request of its own and
        // leaves the fixture's alone.
        const auto bounded = std::make_shared<IOSXMLHttpRequest>(platform::MainLoop::getMain(), bound);
        const auto heard = std::make_shared<RecordingListener>();
        bounded->addXMLHttpRequestListener(heard);
        const std::string file = folder + "/large.bin";
        bounded->setResponseFilePath(c.toFile ? file : "", true);
        bounded->open("GET", server.url(c.path), c.async, "", "");
        ::testing::internal::CaptureStdout();
        // What others already hold is subtracted from the peak, and the peak is reset just before
        // send, so the figure covers this transfer alone.
        const int64 heldBefore = platform::BodyMemory::heldInSum();
        platform::BodyMemory::resetPeak();
        bounded->send(SPData());
        const bool ended = platform::MainLoop::getMain().runUntil([&heard]() { return heard->ended; }, 20000000000LL);
        const std::string log = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ended);
        EXPECT_LE(platform::BodyMemory::peakInSum() - heldBefore,
                  bound + static_cast<int64>(platform::GrowingBlock::STEP));
        // Asserted first, because the slice of the last three calls would otherwise begin before
        // the start of the list.
        ASSERT_GE(heard->calls.size(), 3u);
        const Calls end(heard->calls.end() - 3, heard->calls.end());
        if (c.error == nullptr) {
            EXPECT_EQ((Calls{"change:4", "load:4", "loadEnd:4"}), end);
            EXPECT_EQ(c.length, static_cast<int64>(readFile(file).size()));
            continue;
        }
        EXPECT_EQ("loadEnd:4", end.back());
        // The error may be heard before or after the change to state 4, depending on the kind of
        // request, so here only the presence of change:4 is checked, not its place.
        EXPECT_NE(heard->calls.end(), std::find(heard->calls.begin(), heard->calls.end(), "change:4"));
        ASSERT_TRUE(heard->error);
        if (c.async) {
            EXPECT_EQ(0, heard->error->getCode());
        }
        EXPECT_EQ(c.error, heard->error->getMessage());
        if (c.toFile) {
            EXPECT_NE(std::string::npos, log.find("bytes a request writes to its file")) << log;
            // The part written before the failure may remain in the file, but it must not exceed
            // the bound.
            EXPECT_LE(static_cast<int64>(readFile(file).size()), bound);
        }
        // After the failure there may be no data at all; a null counts as 0 bytes.
        const SPData kept = bounded->getResponseData(false);
        EXPECT_LE(kept ? static_cast<int64>(kept->getLength()) : 0, bound);
    }
}

// A body read and consumed as it arrives (a stream of text, a read leaving a character cut between two blocks for
// the next) runs on past the bound of a body while the bytes of every read are kept, shared with the transfer: the
// rest of a read stays in place for the next, and the text comes whole, once and in order.
TEST_F(IOSXMLHttpRequestTest, ABodyConsumedAsItArrivesRunsPastItsBoundWhileTheBytesReadAreKept) {
    ASSERT_TRUE(server.isRunning());
    const int64 bound = 1024 * 1024;
    // In UTF-8 the line is 64 bytes long: 22 up to the blank before the letters, 41 letters and
    // the newline. It holds characters of two, three and four bytes, so a block may end inside
    // one.
    const std::string line = "caf\u00e9 \u00fcber \u20ac5 \U0001F600 " + std::string(41, 'x') + "\n";
    const auto streamed = std::make_shared<IOSXMLHttpRequest>(platform::MainLoop::getMain(), bound);
    const auto heard = std::make_shared<RecordingListener>();
    streamed->addXMLHttpRequestListener(heard);
    std::vector<SPData> kept;
    std::string text;
    heard->action = [&](const std::string& call, const SPXMLHttpRequest& request) {
        if (call != "progress") {
            return;
        }
        // The order matters: first the bytes are taken without clearing, and so stay shared with
        // the transfer, then the text read consumes them. Taken the other way round, the kept data
        // would hold only what the text read had left over.
        kept.push_back(request->getResponseData(false));
        text += request->getResponseText(nullptr, true);
        // Going to five times the bound shows that the bound applies to what is held and not to
        // all that has passed through. The stream has no end of its own, so the listener ends it.
        if (static_cast<int64>(text.size()) > 5 * bound) {
            request->abort();
        }
    };
    streamed->open("GET", server.url("/endless?text=utf8"), true, "", "");
    streamed->send(SPData());
    ASSERT_TRUE(platform::MainLoop::getMain().runUntil([&heard]() { return heard->ended; }, 20000000000LL));
    // The message after the check is evaluated only when the check fails, so a null error is not
    // dereferenced.
    EXPECT_FALSE(heard->error) << heard->error->getMessage();
    EXPECT_NE(heard->calls.end(), std::find(heard->calls.begin(), heard->calls.end(), "abort:4"));
    ASSERT_GT(static_cast<int64>(text.size()), 5 * bound);
    size_t wrongAt = std::string::npos;
    // Compares line after line and stops at the first wrong one. A lost or repeated byte would
    // shift everything after it and show at once. The last line may be cut short by the abort and
    // is not compared.
    for (size_t at = 0; at + line.size() <= text.size() && wrongAt == std::string::npos; at += line.size()) {
        if (text.compare(at, line.size(), line) != 0) {
            wrongAt = at;
        }
    }
    EXPECT_EQ(std::string::npos, wrongAt);
}

// A body read whole at each block while it arrives (an ArrayBuffer made at every progress), and so shared while it
// grows past one reservation after another, leaves every read with its bytes as they were read, and reads on whole.
TEST_F(IOSXMLHttpRequestTest, ReadsOfAGrowingBodyKeepTheirBytesWhileItPassesItsReservations) {
    ASSERT_TRUE(server.isRunning());
    const size_t enough = 3 * 1024 * 1024;
    std::vector<SPData> kept;
    listener->action = [&](const std::string& call, const SPXMLHttpRequest& request) {
        if (call != "progress") {
            return;
        }
        // The read does not clear, so each one starts at the first byte of the body and the kept
        // reads grow longer and longer.
        kept.push_back(request->getResponseData(false));
        if (kept.back() && kept.back()->getLength() > enough) {
            request->abort();
        }
    };
    request->open("GET", server.url("/endless"), true, "", "");
    request->send(SPData());
    ASSERT_TRUE(runUntilLoadEnd(listener));
    EXPECT_FALSE(listener->error) << listener->error->getMessage();
    ASSERT_FALSE(kept.empty());
    ASSERT_GT(kept.back()->getLength(), enough);
    // The body is expected to count 0 to 250 over and over, so byte 251 is 0 again. The last read
    // is the longest, so one pattern of its length serves them all. As 251 shares no factor with a
    // power of two, a block moved by such a distance would not match.
    std::vector<uint8> pattern(kept.back()->getLength());
    for (size_t i = 0; i < pattern.size(); ++i) {
        pattern[i] = static_cast<uint8>(i % 251);
    }
    // Holds the first wrong read counted from 1, so that 0 can mean none: a fault in kept[0] gives
    // 1. A read that returned null counts as wrong too.
    size_t wrongRead = 0;
    for (size_t k = 0; k < kept.size() && wrongRead == 0; ++k) {
        const bool whole = kept[k] && kept[k]->getLength() <= pattern.size() &&
                           std::memcmp(kept[k]->getBytes(), pattern.data(), kept[k]->getLength()) == 0;
        wrongRead = whole ? 0 : k + 1;
    }
    EXPECT_EQ(0u, wrongRead) << "of " << kept.size() << " reads";
}

// Forty small responses load together in a process whose addresses are limited, as `ulimit -v` limits them: a body
// reserves the addresses it may reach, not those of its bound. Under the same limit a body past its bound (endless
// or announced), past the sum of all bodies, or past the addresses left still fails its request with the reason.
TEST_F(IOSXMLHttpRequestTest, SmallBodiesLoadTogetherUnderALimitOfAddressesWhileLargeOnesStillFail) {
    ASSERT_TRUE(server.isRunning());
    const int64 mebibyte = 1024 * 1024;
    const size_t count = 40;
    std::vector<std::shared_ptr<IOSXMLHttpRequest>> small;
    std::vector<std::shared_ptr<RecordingListener>> heard;
    for (size_t i = 0; i < count; ++i) {
        small.push_back(std::make_shared<IOSXMLHttpRequest>());
        heard.push_back(std::make_shared<RecordingListener>());
        small.back()->addXMLHttpRequestListener(heard.back());
    }
    // Gives each request a text of its own, "r000" to "r039", so a body that reached the wrong
    // request would be noticed. Four characters and the closing zero fit into the 8 bytes.
    const auto bodyOf = [](size_t i) {
        char text[8];
        std::snprintf(text, sizeof text, "r%03zu", i);
        return std::string(text);
    };
    // Made after the requests and listeners and kept to the end of the test, so the large bodies
    // further down run under the same limit. Shared among forty requests, 64 MiB is 1.6 MiB each:
    // reserving even 2 MiB for every body would need 80.
    const testsupport::AddressSpaceLimit limit(64 * mebibyte);
    ASSERT_TRUE(limit.isSet()) << "the hard limit of the process's addresses leaves no 64 MiB more";

    ::testing::internal::CaptureStdout();
    for (size_t i = 0; i < count; ++i) {
        std::string hex;
        // The wanted body travels in the address as hex digits: "r007" is asked for as 72303037.
        // The cast to unsigned char keeps a byte above 7f from turning into a negative number with
        // more than two digits.
        for (const char c : bodyOf(i)) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
            hex += digits;
        }
        small[i]->open("GET", server.url("/bytes?hex=" + hex), true, "", "");
        small[i]->send(SPData());
    }
    // The condition holds only when the slowest of the forty has ended, so the counting below does
    // not meet a transfer still under way.
    const bool allEnded = platform::MainLoop::getMain().runUntil(
        [&heard]() {
            return std::all_of(heard.begin(), heard.end(), [](const std::shared_ptr<RecordingListener>& one) {
                return one->ended;
            });
        },
        20000000000LL);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(allEnded);
    size_t loaded = 0;
    for (size_t i = 0; i < count; ++i) {
        const bool load = std::find(heard[i]->calls.begin(), heard[i]->calls.end(), "load:4") != heard[i]->calls.end();
        // The whole comparison joined by && is the condition, so a request counts only if it
        // reported load and also holds its own text.
        loaded += load && small[i]->getResponseText(nullptr, false) == bodyOf(i) ? 1 : 0;
        EXPECT_FALSE(heard[i]->error) << i << ": " << heard[i]->error->getMessage();
    }
    EXPECT_EQ(count, loaded);

    const int64 bound = 4 * mebibyte;
    const std::string tooLarge = "The response is larger than the 4194304 bytes a request keeps in memory";
    // The rows differ in what stops the body. The first two meet the request's own bound, the
    // third the sum of all bodies, 8 * 1048576 = 8388608 bytes, and the last the addresses that
    // the limit above has left.
    const struct {
        const char* what;
        const char* path;
        int64 largestBody; // 0: the default
        int64 largestSum;  // 0: the default
        std::string error; // the error's message, or its start when it ends in "("
    } cases[] = {
        {"an endless body at its bound", "/endless", bound, 0, tooLarge},
        {"a length announced past the bound", "/large?mb=8", bound, 0, tooLarge},
        {"an endless body at the sum", "/endless", 0, 8 * mebibyte,
         "The responses kept in memory would pass 8388608 bytes, the most that all requests may hold together"},
        {"an endless body at the addresses left", "/endless", 0, 0, "There is not enough memory for the response ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the request is made. A 0 leaves the variable alone, so the default sum
        // applies.
        if (c.largestSum > 0) {
            setenv(platform::BodyMemory::LARGEST_SUM_VARIABLE, std::to_string(c.largestSum).c_str(), 1);
        }
        // With 0 the request keeps its default bound, and the body has to run into the sum or the
        // limit of addresses first.
        const auto large = c.largestBody > 0
                               ? std::make_shared<IOSXMLHttpRequest>(platform::MainLoop::getMain(), c.largestBody)
                               : std::make_shared<IOSXMLHttpRequest>();
        const auto failed = std::make_shared<RecordingListener>();
        large->addXMLHttpRequestListener(failed);
        large->open("GET", server.url(c.path), true, "", "");
        ::testing::internal::CaptureStdout();
        large->send(SPData());
        const bool ended =
            platform::MainLoop::getMain().runUntil([&failed]() { return failed->ended; }, 20000000000LL);
        ::testing::internal::GetCapturedStdout();
        // Removed before the assertions, since a failing one leaves the test and would hand the
        // variable on to the tests after it.
        unsetenv(platform::BodyMemory::LARGEST_SUM_VARIABLE);
        ASSERT_TRUE(ended);
        ASSERT_TRUE(failed->error);
        const std::string message = failed->error->getMessage();
        if (c.error.back() == '(') {
            EXPECT_EQ(0u, message.find(c.error)) << message;
        } else {
            EXPECT_EQ(c.error, message);
        }
        // A failed body is given up completely; no part of it is left to read.
        EXPECT_FALSE(large->getResponseData(false));
    }
}

TEST_F(IOSXMLHttpRequestTest, AnAsynchronousRequestLivesUntilItsLoadEndWhateverItsListenersDrop) {
    ASSERT_TRUE(server.isRunning());
    // Only watches the request without keeping it alive, so that the end of the test can tell
    // whether it was destroyed.
    const std::weak_ptr<IOSXMLHttpRequest> watch = request;
    const auto second = std::make_shared<RecordingListener>();
    request->addXMLHttpRequestListener(second);
    std::shared_ptr<IOSXMLHttpRequest>* owner = &request;
    listener->action = [owner](const std::string& call, const SPXMLHttpRequest&) {
        if (call == "loadEnd") {
            owner->reset();
        }
    };
    const size_t inFlight = AbstractXMLHttpRequest::getInFlightRequestCount();
    request->open("GET", server.url("/status/200"), true, "", "");
    request->send(SPData());
    // A second send during the transfer must start nothing new: there is still one entry in
    // flight, and the list below has a single load start.
    request->send(SPData());
    EXPECT_EQ(inFlight + 1, AbstractXMLHttpRequest::getInFlightRequestCount()) << "re-sending keeps one entry";
    // The test gives up its own reference while the transfer is under way. From here on the
    // request lives by references that the test does not hold, and these must be gone after load
    // end, or watch would not have expired.
    request.reset();
    ASSERT_TRUE(runUntilLoadEnd(second));
    EXPECT_EQ(asynchronousSuccess, foldProgress(second->calls)) << "one transfer, one load start";
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(inFlight, AbstractXMLHttpRequest::getInFlightRequestCount());
}

TEST_F(IOSXMLHttpRequestTest, CredentialsGoOnlyWithBothPartsAndARefusalAborts) {
    ASSERT_TRUE(server.isRunning());
    // Without both parts no credentials are sent, and the server's 401 is an ordinary answer that
    // ends in load. When both are sent and refused, the request ends in abort, though its status
    // 401 can still be read.
    const struct {
        const char* user;
        const char* password;
        int32 status;
        Calls ending;
    } cases[] = {
        {"", "", 401, {"load:4", "loadEnd:4"}},
        {"user", "", 401, {"load:4", "loadEnd:4"}},
        {"user", "secret", 200, {"load:4", "loadEnd:4"}},
        {"user", "wrong", 401, {"loadStart:3", "abort:4", "loadEnd:4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + ":" + c.password);
        listener->calls.clear();
        listener->ended = false;
        request->open("GET", server.url("/auth"), true, c.user, c.password);
        ::testing::internal::CaptureStdout();
        request->send(SPData());
        ASSERT_TRUE(runUntilLoadEnd(listener));
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.status, request->getStatus());
        // Compares as many calls from the end as the row names. The refused row names three, which
        // shows that nothing lies between load start and abort, not even the change:4 that an
        // abort by the caller reports.
        const Calls ending(listener->calls.end() - static_cast<std::ptrdiff_t>(c.ending.size()), listener->calls.end());
        EXPECT_EQ(c.ending, ending);
        // Only the refused row has three calls, and only it may log the warning; for the others
        // the warning must be absent.
        const bool refused = c.ending.size() == 3;
        EXPECT_EQ(refused, testsupport::Logged(output, "QPLX_LOG_WARNING",
                                               "XHR: Aborting Request " + server.url("/auth") + " - wrong credentials"));
    }
}

// Certificates are always verified: the tests' authority is trusted only when SSL_CERT_FILE names it, and a
// certificate that signs itself never, whatever else the environment holds.
TEST_F(IOSXMLHttpRequestTest, OnlyACertificateOfATrustedAuthorityIsAccepted) {
    const testsupport::TestCertificates certificates;
    ASSERT_TRUE(certificates.isMade());
    // One server shows a certificate issued by the tests' authority, the other one that signs
    // itself, so trust in the authority can be told from a check that is switched off.
    testsupport::LoopbackServer trusted(certificates.trusted);
    testsupport::LoopbackServer selfSigned(certificates.selfSigned);
    ASSERT_TRUE(trusted.isRunning());
    ASSERT_TRUE(selfSigned.isRunning());
    const struct {
        const char* what;
        std::string url;
        bool trustingTheTests;
        // Sets a variable that must have no effect: with it, and with the tests' authority trusted
        // as well, the self-signed certificate is still refused.
        bool oldSwitch;
        std::string ending;
    } cases[] = {
        {"an authority not trusted", trusted.secureURL("/status/200"), false, false, "error:4"},
        {"the tests' authority trusted", trusted.secureURL("/status/200"), true, false, "load:4"},
        {"self-signed, with the old switch", selfSigned.secureURL("/status/200"), true, true, "error:4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.trustingTheTests) {
            setenv(platform::HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE, certificates.authority.c_str(), 1);
        }
        if (c.oldSwitch) {
            setenv("PEVRIXJS_TEST_ACCEPT_ANY_CERTIFICATE", "1", 1);
        }
        listener->calls.clear();
        listener->ended = false;
        listener->error = SPError();
        ::testing::internal::CaptureStdout();
        const bool ended = get(c.url);
        ::testing::internal::GetCapturedStdout();
        // Both variables go before the assertions, so a case that fails cannot leave the tests'
        // authority trusted for later tests.
        unsetenv(platform::HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE);
        unsetenv("PEVRIXJS_TEST_ACCEPT_ANY_CERTIFICATE");
        ASSERT_TRUE(ended);
        EXPECT_EQ(c.ending, listener->calls.at(listener->calls.size() - 2));
        if (c.ending == "load:4") {
            EXPECT_EQ("status 200", request->getResponseText(nullptr, false));
        } else {
            ASSERT_TRUE(listener->error);
            // Curl's code 60 says that the peer's certificate could not be verified, so the
            // transfer failed for this reason and not because the server was out of reach.
            EXPECT_EQ(60, listener->error->getCode()) << listener->error->getMessage();
        }
    }
}

TEST_F(IOSXMLHttpRequestTest, BrokenConnectionsEndAsLoggedErrorsWithCurlsCodes) {
    ASSERT_TRUE(server.isRunning());
    // In curl's numbering 7 is a connection that could not be made and 18 a transfer that ended
    // short of its announced length. Nothing is expected to listen on port 1 of the loopback
    // address.
    const struct {
        std::string url;
        int32 code;
    } cases[] = {
        {"http://127.0.0.1:1/", 7},
        // An IPv6 address is a network address, never a file path.
        {"http://[::1]:1/", 7},
        {server.url("/truncated"), 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        listener->calls.clear();
        listener->ended = false;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(get(c.url));
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ("error:4", listener->calls.at(listener->calls.size() - 2));
        ASSERT_TRUE(listener->error);
        EXPECT_EQ(c.code, listener->error->getCode());
        EXPECT_FALSE(listener->error->getMessage().empty());
        // The log must name the URL as the caller gave it, so the failed request can be found
        // there.
        EXPECT_NE(std::string::npos, output.find("The request for '" + c.url + "' failed")) << output;
    }
}

// A body cut by the server (the connection closed or reset before the announced length) is a network error, in
// either kind of request: no status and nothing of the body is left to read.
TEST_F(IOSXMLHttpRequestTest, ABodyCutMidwayIsAnErrorWithoutStatusOrBody) {
    ASSERT_TRUE(server.isRunning());
    for (const char* path : {"/truncated", "/reset"}) {
        for (const bool async : {true, false}) {
            SCOPED_TRACE(std::string(path) + (async ? " async" : " sync"));
            listener->calls.clear();
            listener->ended = false;
            ::testing::internal::CaptureStdout();
            ASSERT_TRUE(get(server.url(path), async));
            ::testing::internal::GetCapturedStdout();
            // Only the last three calls are compared. What comes before them depends on the kind
            // of request and on how much of the body had arrived.
            const Calls end(listener->calls.end() - 3, listener->calls.end());
            EXPECT_EQ((Calls{"change:4", "error:4", "loadEnd:4"}), end);
            // The response had begun, but its status, headers and partial body are withdrawn, so a
            // caller cannot take the cut body for a complete short one.
            EXPECT_EQ(0, request->getStatus());
            EXPECT_EQ("", request->getStatusText());
            EXPECT_EQ("", request->getResponseText(nullptr, false));
            EXPECT_FALSE(request->getResponseData(false));
            EXPECT_EQ("", request->getAllResponseHeaders());
        }
    }
}

TEST_F(IOSXMLHttpRequestTest, TextIsDecodedInTheResponsesCharsetElseUTF8ElseDetected) {
    ASSERT_TRUE(server.isRunning());
    // The digits 636166 spell "caf" in each row that has them. The é is c3a9 in UTF-8, e9 in
    // ISO-8859-1 and 8e in Mac OS Roman. With an unknown charset the lone e9 is no valid UTF-8
    // either, so detection reads it as Mac OS Roman, where it is È, or c388 in the UTF-8 text
    // returned.
    const struct {
        const char* query;
        const char* text;
        StringEncoding encoding;
        bool logged;
    } cases[] = {
        {"hex=636166c3a9", "caf\xc3\xa9", com::tessarine::core::util::STRING_ENCODING_UTF8, false},
        {"hex=636166e9&charset=ISO-8859-1", "caf\xc3\xa9", com::tessarine::core::util::STRING_ENCODING_ISO_LATIN_1,
         false},
        // Not UTF-8: the detecting decoder reads it as Mac OS Roman.
        {"hex=638e64", "c\xc3\xa9" "d", com::tessarine::core::util::STRING_ENCODING_MAC_OS_ROMAN, true},
        {"hex=636166e9&charset=x-unknown", "caf\xc3\x88", com::tessarine::core::util::STRING_ENCODING_MAC_OS_ROMAN,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        listener->ended = false;
        ASSERT_TRUE(get(server.url(std::string("/bytes?") + c.query)));
        // Starts as a value that no row expects, so a read that failed to set it would not pass.
        StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_PROPRIETARY;
        ::testing::internal::CaptureStdout();
        const std::string text = request->getResponseText(&encoding, false);
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.encoding, encoding);
        // Only the two rows that fall back to detection may log it; a charset that is known, or
        // text that is valid UTF-8, is decoded silently.
        EXPECT_EQ(c.logged, output.find("its encoding is detected") != std::string::npos) << output;
    }
}

// Each block read as it arrives, clearing: a character cut between two
// blocks must come whole with the second read.
TEST_F(IOSXMLHttpRequestTest, ClearingReadsKeepACharacterCutBetweenBlocks) {
    ASSERT_TRUE(server.isRunning());
    std::string text;
    listener->action = [&text](const std::string& call, const SPXMLHttpRequest& request) {
        // The read at load end collects what the last progress read may have held back.
        if (call == "progress" || call == "loadEnd") {
            text += request->getResponseText(nullptr, true);
        }
    };
    ASSERT_TRUE(get(server.url("/split")));
    EXPECT_EQ("caf\xc3\xa9 au lait", text);
    // Two or more progress calls prove that the body came in separate blocks. In a single block no
    // character could be cut, and the test would show nothing.
    EXPECT_GE(std::count(listener->calls.begin(), listener->calls.end(), "progress:3"), 2) << "one block only";
}

TEST_F(IOSXMLHttpRequestTest, ATextThatIsNoURLIsALocalFilePath) {
    // With a null buffer getcwd allocates the text itself, so it is copied into the string and
    // then freed.
    char* const previous = getcwd(nullptr, 0);
    const std::string workingFolder = previous != nullptr ? previous : "/";
    std::free(previous);
    // The plain file names below are resolved against the working folder, so the test moves there
    // and returns at its end.
    ASSERT_EQ(0, chdir(folder.c_str()));
    std::ofstream("my file.txt") << "local words";
    // UTF-16 without a byte-order mark, as a file: read as what it decodes to, without a crash.
    std::ofstream("wide.txt", std::ios::binary).write("A\0B\0", 4);
    // The name has no scheme, only a blank and a dot, and is taken as a path. The load still goes
    // through the notifications of a network transfer and reports 200, with the file's 11 bytes as
    // its length.
    ASSERT_TRUE(get("my file.txt"));
    EXPECT_EQ(asynchronousSuccess, foldProgress(listener->calls));
    EXPECT_EQ(200, request->getStatus());
    EXPECT_EQ(11, request->getTotalBytes());
    EXPECT_EQ("", request->getAllResponseHeaders()) << "a file has no headers";
    EXPECT_EQ("local words", request->getResponseText(nullptr, false));

    listener->ended = false;
    ASSERT_TRUE(get(folder + "/wide.txt", false));
    // The length 4 is given because the text contains zero bytes; without it the expected string
    // would end after the A. Each of the four bytes is valid UTF-8 by itself, so they come back
    // unchanged.
    EXPECT_EQ(std::string("A\0B\0", 4), request->getResponseText(nullptr, false));

    listener->ended = false;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(get("missing.txt"));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("error:4", listener->calls.at(listener->calls.size() - 2));
    ASSERT_EQ(0, chdir(workingFolder.c_str()));
}

// A local path or "file:" URL is read only inside the application's storage roots, links resolved; any other fails
// as a file that cannot be read does, synchronously or not, with the refusal as its error.
TEST_F(IOSXMLHttpRequestTest, LocalFilesAreReadOnlyInsideTheStorageRoots) {
    const testsupport::StorageRoots roots;
    const std::string package = roots.packageFolder;
    const std::string temporaryRoot =
        app->getFileSystem()->getStoragePath(com::tessarine::core::io::FileSystem::TEMPORARY_STORAGE);
    std::ofstream(package + "/inside.txt") << "inside";
    std::ofstream(temporaryRoot + "/shot.txt") << "shot";
    std::ofstream(folder + "/outside.txt") << "outside";
    // The link's own path lies inside the package while its target lies outside, so a check of the
    // path's text alone would accept it.
    ASSERT_EQ(0, symlink((folder + "/outside.txt").c_str(), (package + "/link.txt").c_str()));
    // The last part of the folder's path, with which the climbing row below names the outside
    // file.
    const std::string leaf = folder.substr(folder.rfind('/') + 1);
    // In the escaped row %73 is the letter s, so it names the same inside.txt as the row before
    // it. The rows with a null text all aim at outside.txt, which exists and can be read, so their
    // failure comes from the refusal.
    const struct {
        const char* what;
        std::string target;
        const char* text; // null: refused
    } cases[] = {
        {"a path in the package", package + "/inside.txt", "inside"},
        {"a percent-escaped path", package + "/in%73ide.txt", "inside"},
        {"a file: URL in temporary storage", "file://" + temporaryRoot + "/shot.txt", "shot"},
        {"a path outside", folder + "/outside.txt", nullptr},
        {"a path that climbs out", package + "/../../../" + leaf + "/outside.txt", nullptr},
        {"a link out of the package", package + "/link.txt", nullptr},
        {"a file: URL outside", "file://" + folder + "/outside.txt", nullptr},
    };
    for (const auto& c : cases) {
        for (const bool async : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (async ? ", asynchronous" : ", synchronous"));
            listener->calls.clear();
            listener->error = SPError();
            listener->ended = false;
            ::testing::internal::CaptureStdout();
            ASSERT_TRUE(get(c.target, async));
            const std::string log = ::testing::internal::GetCapturedStdout();
            if (c.text != nullptr) {
                EXPECT_EQ(200, request->getStatus());
                EXPECT_EQ(c.text, request->getResponseText(nullptr, false));
                continue;
            }
            // A refusal sounds like any failed load: change:4, error, load end. There is no
            // change:2, as no response began, and the synchronous list lacks the load start.
            const Calls failed = async ? Calls{"change:1", "loadStart:3", "change:4", "error:4", "loadEnd:4"}
                                       : Calls{"change:1", "change:4", "error:4", "loadEnd:4"};
            EXPECT_EQ(failed, listener->calls);
            EXPECT_EQ(0, request->getStatus());
            ASSERT_TRUE(listener->error);
            EXPECT_NE(std::string::npos, listener->error->getMessage().find(" storage root")) << log;
            EXPECT_EQ("", request->getResponseText(nullptr, false));
        }
    }

    // The file is decided on and opened when the request is sent: a link put in its place before the transfer
    // reads lends nothing from outside.
    std::ofstream(package + "/swapped.txt") << "inside";
    listener->calls.clear();
    listener->ended = false;
    request->open("GET", package + "/swapped.txt", true, "", "");
    request->send(SPData());
    // The name is replaced after send has returned and before the main loop runs. On POSIX systems
    // a file that is already open stays readable when its name is removed, so the transfer still
    // gives "inside".
    ASSERT_EQ(0, std::remove((package + "/swapped.txt").c_str()));
    ASSERT_EQ(0, symlink((folder + "/outside.txt").c_str(), (package + "/swapped.txt").c_str()));
    ASSERT_TRUE(runUntilLoadEnd(listener));
    EXPECT_EQ(200, request->getStatus());
    EXPECT_EQ("inside", request->getResponseText(nullptr, false));
}

TEST_F(IOSXMLHttpRequestTest, TheApplicationMakesNewRequestsFromItAsPrototype) {
    EXPECT_TRUE(Class::forName("ios::com::tessarine::core::net::IOSXMLHttpRequest")->newInstance());
    // The application's request serves as the pattern: create must return another object of the
    // same class that carries the same request headers.
    app->xmlHttpRequest = request;
    const SPXMLHttpRequest made = XMLHttpRequest::create();
    ASSERT_TRUE(made);
    EXPECT_NE(request.get(), made.get());
    EXPECT_TRUE(std::dynamic_pointer_cast<IOSXMLHttpRequest>(made));
    EXPECT_EQ(request->getRequestHeaders(),
              std::dynamic_pointer_cast<IOSXMLHttpRequest>(made)->getRequestHeaders());
}
