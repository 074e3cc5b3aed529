#include "platform/WebSocketClient.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/WebSocketEchoServer.h"

namespace {

typedef testsupport::PlainWebSocketServer EchoServer;

// Handlers that note "open", "fail" and "close" in events as they come.
platform::WebSocketClient::Handlers recordingEvents(std::vector<std::string>& events) {
    platform::WebSocketClient::Handlers handlers;
    handlers.opened = [&events]() { events.push_back("open"); };
    handlers.failed = [&events](const std::string&) { events.push_back("fail"); };
    handlers.closed = [&events](int, const std::string&) { events.push_back("close"); };
    return handlers;
}

/*!
 A server on 127.0.0.1 that answers one connection's opening handshake with
 the bytes it was given, whatever they are, then waits for the client to go.
*/
class RawAnswerServer {
public:
    explicit RawAnswerServer(const std::string& answer)
        : acceptor(io, {boost::asio::ip::address_v4::loopback(), 0}), thread([this, answer]() { serve(answer); }) {}

    ~RawAnswerServer() {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        thread.join();
    }

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/"; }

private:
    void serve(const std::string& answer) {
        boost::system::error_code code;
        boost::asio::ip::tcp::socket socket(io);
        acceptor.accept(socket, code);
        if (code) {
            return;
        }
        std::string request;
        boost::asio::read_until(socket, boost::asio::dynamic_buffer(request), "\r\n\r\n", code);
        boost::asio::write(socket, boost::asio::buffer(answer), code);
        char ignored[256];
        while (!code) {
            socket.read_some(boost::asio::buffer(ignored), code);
        }
    }

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::thread thread;
};

TEST(WebSocketClientTest, RefusesWhatIsNotAWebSocketURLAndNamesThatDoNotResolve) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"http://127.0.0.1:1/", "Invalid WebSocket URI"},
        {"nonsense", "Invalid WebSocket URI"},
        {"ws://name.invalid/", nullptr},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.url);
        std::string error;
        EXPECT_FALSE(platform::WebSocketClient::open(entry.url, ":", platform::WebSocketClient::Handlers(), error));
        if (entry.error != nullptr) {
            EXPECT_EQ(entry.error, error);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(WebSocketClientTest, EchoesTextAndBinaryThenClosesAsGoingAway) {
    EchoServer server;
    std::vector<std::pair<std::string, bool>> received;
    std::vector<std::string> events;
    std::unique_ptr<platform::WebSocketClient> client;
    platform::WebSocketClient::Handlers handlers;
    handlers.opened = [&]() {
        events.push_back("open");
        std::string error;
        EXPECT_TRUE(client->send("hello", false, error)) << error;
        EXPECT_TRUE(client->send(std::string("\0\1\xff", 3), true, error)) << error;
    };
    handlers.received = [&](const std::string& payload, bool binary) {
        received.emplace_back(payload, binary);
        if (received.size() == 2) {
            client->close();
        }
    };
    handlers.closed = [&](int, const std::string&) { events.push_back("close"); };
    handlers.failed = [&](const std::string& message) { events.push_back("fail " + message); };
    std::string error;
    client = platform::WebSocketClient::open(server.url(), "h:8080", handlers, error);
    ASSERT_TRUE(client) << error;
    std::thread io([&]() { client->run(); }); // returns once the connection has ended
    io.join();

    EXPECT_EQ((std::vector<std::string>{"open", "close"}), events);
    const std::vector<std::pair<std::string, bool>> expected = {{"hello", false}, {std::string("\0\1\xff", 3), true}};
    EXPECT_EQ(expected, received);
    EXPECT_EQ("h:8080", server.seenOrigin());
    EXPECT_EQ(std::vector<int>{platform::WebSocketClient::GOING_AWAY}, server.seenCloseCodes(1));
}

TEST(WebSocketClientTest, ARefusedPortFailsOnce) {
    unsigned short port;
    {
        boost::asio::io_context io;
        boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
        port = acceptor.local_endpoint().port();
    }
    std::vector<std::string> events;
    const platform::WebSocketClient::Handlers handlers = recordingEvents(events);
    std::string error;
    const std::unique_ptr<platform::WebSocketClient> client =
        platform::WebSocketClient::open("ws://127.0.0.1:" + std::to_string(port) + "/", ":", handlers, error);
    ASSERT_TRUE(client) << error;
    client->run();
    EXPECT_EQ(std::vector<std::string>{"fail"}, events);
}

// The library keeps a handshake's status in an enumeration of HTTP's codes; a number outside its range must never
// reach it (undefined behaviour): such an answer fails the connection as any refused handshake does.
TEST(WebSocketClientTest, AHandshakeAnswerWhoseStatusIsNoHTTPCodeFailsTheConnection) {
    for (const char* statusLine : {"HTTP/1.1 600 Beyond", "HTTP/1.1 512 Beyond", "HTTP/1.1 -1 Negative",
                                   "HTTP/1.1 99999999999 Huge", "HTTP/1.1 404 Not Found"}) {
        SCOPED_TRACE(statusLine);
        RawAnswerServer server(std::string(statusLine) + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n");
        std::vector<std::string> events;
        const platform::WebSocketClient::Handlers handlers = recordingEvents(events);
        std::string error;
        const std::unique_ptr<platform::WebSocketClient> client =
            platform::WebSocketClient::open(server.url(), ":", handlers, error);
        ASSERT_TRUE(client) << error;
        client->run();
        EXPECT_EQ(std::vector<std::string>{"fail"}, events);
    }
}

// The wait for the handshake's answer is the client's own (the library's could end a connection that had opened):
// a server that never answers still fails the connection, with the library's error, and the client's run ends.
TEST(WebSocketClientTest, AHandshakeNeverAnsweredFailsTheConnectionAfterTheWait) {
    RawAnswerServer server("");
    std::vector<std::string> events;
    platform::WebSocketClient::Handlers handlers = recordingEvents(events);
    handlers.failed = [&events](const std::string& message) { events.push_back("fail " + message); };
    std::string error;
    const std::unique_ptr<platform::WebSocketClient> client =
        platform::WebSocketClient::open(server.url(), ":", handlers, error);
    ASSERT_TRUE(client) << error;
    std::future<void> running = std::async(std::launch::async, [&client]() { client->run(); });
    // Generous, for a loaded machine: a client that never gives up is stopped, and the events say so.
    if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        client->stop();
    }
    running.wait();
    EXPECT_EQ(std::vector<std::string>{"fail The opening handshake timed out"}, events);
}

} // namespace
