#include "platform/WebSocketClient.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/WebSocketEchoServer.h"

namespace {

typedef testsupport::PlainWebSocketServer EchoServer;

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
    platform::WebSocketClient::Handlers handlers;
    handlers.opened = [&]() { events.push_back("open"); };
    handlers.failed = [&](const std::string&) { events.push_back("fail"); };
    handlers.closed = [&](int, const std::string&) { events.push_back("close"); };
    std::string error;
    const std::unique_ptr<platform::WebSocketClient> client =
        platform::WebSocketClient::open("ws://127.0.0.1:" + std::to_string(port) + "/", ":", handlers, error);
    ASSERT_TRUE(client) << error;
    client->run();
    EXPECT_EQ(std::vector<std::string>{"fail"}, events);
}

} // namespace
