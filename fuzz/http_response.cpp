// HTTP responses: what a server answers a game's requests, read by the
// transfer (status line, headers, body, redirects) and by the request the
// game sees (ready states, header lookups, the text in its charset).
//
// A server on the loopback interface, in a thread of this process, answers
// every connection with the input. It is also the proxy of every scheme, so
// that a redirect to any other host comes back to it: the fuzzer reaches no
// other machine.

#include "FuzzSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <thread>

#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/net/XMLHttpRequestListener.h"
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"
#include "platform/MainLoop.h"
#include "support/TestApplication.h"

using com::tessarine::core::SPClass;
using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::net::XMLHttpRequestListener;
using com::tessarine::core::util::StringEncoding;
using ios::com::tessarine::core::net::IOSXMLHttpRequest;

namespace {

// Answers each connection with the same bytes once it has read the request's head, then closes it.
class AnsweringServer {
public:
    AnsweringServer() : listening(socket(AF_INET, SOCK_STREAM, 0)), port(0) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        fuzz::require(listening >= 0 && bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          listen(listening, 64) == 0 &&
                          getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) == 0,
                      "the answering server listens on the loopback interface");
        port = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    void answerWith(const std::string& bytes) {
        const std::lock_guard<std::mutex> lock(mutex);
        answer = bytes;
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    void serve() {
        for (;;) {
            const int connection = accept(listening, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            readRequestHead(connection);
            std::string bytes;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                bytes = answer;
            }
            for (size_t sent = 0; sent < bytes.size();) {
                const ssize_t written = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (written <= 0) {
                    break;
                }
                sent += static_cast<size_t>(written);
            }
            close(connection);
        }
    }

    // The requests carry no body: their head ends at the first blank line.
    static void readRequestHead(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd ready = {connection, POLLIN, 0};
            if (poll(&ready, 1, 1000) <= 0) {
                return;
            }
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            head.append(buffer, static_cast<size_t>(got));
        }
    }

    int listening;
    int port;
    std::mutex mutex;
    std::string answer;
};

// Reads what a game reads of the request at each step, and notes the end.
class ReadingListener : public XMLHttpRequestListener {
public:
    void onLoadStart(const SPXMLHttpRequest&) override {}
    void onProgress(const SPXMLHttpRequest& request) override {
        // A game reading the text as it comes: each read takes what arrived.
        StringEncoding encoding;
        request->getResponseText(&encoding, true);
    }
    void onAbort(const SPXMLHttpRequest&) override { ended = true; }
    void onError(const SPXMLHttpRequest& request, const SPError&) override { readAll(request); }
    void onLoad(const SPXMLHttpRequest& request) override { readAll(request); }
    void onTimeout(const SPXMLHttpRequest&, const SPError&) override {}
    void onLoadEnd(const SPXMLHttpRequest&) override { ended = true; }
    void onReadyStateChange(const SPXMLHttpRequest& request) override { request->getReadyState(); }
    SPClass getClass() const override { return XMLHttpRequestListener::classObject; }

    bool ended = false;

private:
    static void readAll(const SPXMLHttpRequest& request) {
        request->getStatus();
        request->getAllResponseHeaders();
        request->getResponseHeader("Content-Type");
        StringEncoding encoding;
        request->getResponseText(&encoding, false);
        request->getResponseData(false);
    }
};

AnsweringServer* server = nullptr;
testsupport::PublishedApplication* application = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    server = new AnsweringServer();
    for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "ALL_PROXY", "HTTPS_PROXY"}) {
        setenv(name, server->url().c_str(), 1);
    }
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    // The requests' scheduler and string utilities.
    application = new testsupport::PublishedApplication();
    return 0;
}

// The first byte chooses the request: synchronous or not, GET or HEAD, with credentials or not. The rest is
// the server's answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t choice = data[0];
    server->answerWith(fuzz::text(data + 1, size - 1));
    const bool async = (choice & 1) != 0;
    const std::string method = (choice & 2) != 0 ? "HEAD" : "GET";
    const bool credentials = (choice & 4) != 0;
    fuzz::answering([&] {
        const auto request = std::make_shared<IOSXMLHttpRequest>();
        const auto listener = std::make_shared<ReadingListener>();
        request->addXMLHttpRequestListener(listener);
        request->setTimeout(2000);
        request->open(method, server->url() + "/game/data.json", async, credentials ? "user" : "",
                      credentials ? "password" : "");
        request->send(SPData());
        if (async) {
            platform::MainLoop::getMain().runUntil([&listener] { return listener->ended; }, 5000000000LL);
            fuzz::require(listener->ended, "a request ends within its time-out");
        }
    });
    return 0;
}
