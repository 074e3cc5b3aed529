#include "platform/WebSocketClient.h"

#include <gtest/gtest.h>

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

typedef websocketpp::server<websocketpp::config::asio> Server;

// An echo server on 127.0.0.1 on its own thread, noting the Origin it was sent and the close code it got.
class EchoServer {
public:
    EchoServer() {
        server.clear_access_channels(websocketpp::log::alevel::all);
        server.clear_error_channels(websocketpp::log::elevel::all);
        server.init_asio();
        server.set_reuse_addr(true);
        server.set_open_handler([this](websocketpp::connection_hdl hdl) {
            std::lock_guard<std::mutex> lock(mutex);
            origin = server.get_con_from_hdl(hdl)->get_request_header("Origin");
        });
        server.set_message_handler([this](websocketpp::connection_hdl hdl, Server::message_ptr message) {
            websocketpp::lib::error_code ignored;
            server.send(hdl, message->get_payload(), message->get_opcode(), ignored);
        });
        server.set_close_handler([this](websocketpp::connection_hdl hdl) {
            std::lock_guard<std::mutex> lock(mutex);
            closeCode = server.get_con_from_hdl(hdl)->get_remote_close_code();
        });
        websocketpp::lib::error_code code;
        server.listen(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0), code);
        server.start_accept(code);
        boost::system::error_code asioCode;
        port = server.get_local_endpoint(asioCode).port();
        thread = std::thread([this]() { server.run(); });
    }

    ~EchoServer() {
        server.stop();
        thread.join();
    }

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port) + "/"; }

    std::string seenOrigin() {
        std::lock_guard<std::mutex> lock(mutex);
        return origin;
    }

    int seenCloseCode() {
        std::lock_guard<std::mutex> lock(mutex);
        return closeCode;
    }

private:
    Server server;
    unsigned short port = 0;
    std::thread thread;
    std::mutex mutex;
    std::string origin;
    int closeCode = 0;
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
    for (int i = 0; i < 100 && server.seenCloseCode() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(platform::WebSocketClient::GOING_AWAY, server.seenCloseCode());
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
