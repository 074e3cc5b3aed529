#ifndef TESTS_SUPPORT_WEBSOCKETECHOSERVER_H
#define TESTS_SUPPORT_WEBSOCKETECHOSERVER_H

#include <websocketpp/config/asio.hpp>
#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestCertificates.h"
#include "support/WebSocketServerThread.h"

namespace testsupport {

/*!
 A WebSocket server on 127.0.0.1, on a thread of its own, for the tests: it
 echoes every message with its kind, notes the Origin header and the close
 codes it was sent, and answers a few text commands:
 - "origin": "origin " and the Origin of this connection;
 - "lastclose": "lastclose " and the close code of the last connection that closed;
 - "bye": closes this connection itself (normal closure);
 - "stream N": N text messages "0" to "N-1", in order;
 - "big N": one binary message of N bytes.
 Config is websocketpp::config::asio, or asio_tls for a TLS server that
 shows the certificate it is made with.
*/
template <typename Config> class WebSocketEchoServer {
public:
    typedef websocketpp::server<Config> Server;

    explicit WebSocketEchoServer(const ServerCertificate& tls = ServerCertificate()) : server(host.server) {
        setUpTLS(server, tls);
        server.set_open_handler([this](websocketpp::connection_hdl hdl) {
            std::lock_guard<std::mutex> lock(mutex);
            origin = server.get_con_from_hdl(hdl)->get_request_header("Origin");
        });
        server.set_message_handler(
            [this](websocketpp::connection_hdl hdl, typename Server::message_ptr message) { answer(hdl, message); });
        server.set_close_handler([this](websocketpp::connection_hdl hdl) {
            std::lock_guard<std::mutex> lock(mutex);
            closeCodes.push_back(server.get_con_from_hdl(hdl)->get_remote_close_code());
        });
        host.start();
    }

    ~WebSocketEchoServer() { host.stop(); }

    WebSocketEchoServer(const WebSocketEchoServer&) = delete;
    WebSocketEchoServer& operator=(const WebSocketEchoServer&) = delete;

    unsigned short getPort() const { return host.getPort(); }

    /*! "ws://127.0.0.1:<port>/" (plain) or "wss://..." (TLS). */
    std::string url() const {
        return std::string(isSecure() ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(getPort()) + "/";
    }

    std::string seenOrigin() {
        std::lock_guard<std::mutex> lock(mutex);
        return origin;
    }

    /*! The close codes the connections were sent, in the order they closed, once count have closed (a bounded wait). */
    std::vector<int> seenCloseCodes(std::size_t count) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (closeCodes.size() >= count) {
                    return closeCodes;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(mutex);
        return closeCodes;
    }

private:
    static bool isSecure();

    void answer(websocketpp::connection_hdl hdl, typename Server::message_ptr message) {
        websocketpp::lib::error_code ignored;
        const std::string& text = message->get_payload();
        const bool isText = message->get_opcode() == websocketpp::frame::opcode::text;
        if (isText && text == "origin") {
            server.send(hdl, "origin " + seenOrigin(), websocketpp::frame::opcode::text, ignored);
        } else if (isText && text == "bye") {
            server.close(hdl, websocketpp::close::status::normal, "bye", ignored);
        } else if (isText && text.compare(0, 4, "big ") == 0) {
            server.send(hdl, std::string(std::strtoul(text.c_str() + 4, nullptr, 10), 'x'),
                        websocketpp::frame::opcode::binary, ignored);
        } else if (isText && text.compare(0, 7, "stream ") == 0) {
            stream(hdl, 0, std::atoi(text.c_str() + 7));
        } else {
            server.send(hdl, text, message->get_opcode(), ignored);
        }
    }

    // Sends messages first to count - 1 a thousand at a time: the server's one thread answers the other
    // connections' handshakes in between, which a slow build would otherwise keep waiting past their time.
    void stream(websocketpp::connection_hdl hdl, int first, int count) {
        const int end = std::min(count, first + 1000);
        for (int i = first; i < end; ++i) {
            websocketpp::lib::error_code failed;
            server.send(hdl, std::to_string(i), websocketpp::frame::opcode::text, failed);
            if (failed) {
                return;
            }
        }
        if (end < count) {
            server.get_io_service().post([this, hdl, end, count]() { stream(hdl, end, count); });
        }
    }

    void setUpTLS(websocketpp::server<websocketpp::config::asio>&, const ServerCertificate&) {}

    void setUpTLS(websocketpp::server<websocketpp::config::asio_tls>& tlsServer, const ServerCertificate& tls) {
        tlsServer.set_tls_init_handler([tls](websocketpp::connection_hdl) {
            const auto context = std::make_shared<boost::asio::ssl::context>(boost::asio::ssl::context::tls_server);
            context->use_certificate_chain_file(tls.certificate);
            context->use_private_key_file(tls.key, boost::asio::ssl::context::pem);
            return context;
        });
    }

    WebSocketServerThread<Config> host;
    Server& server;
    std::mutex mutex;
    std::string origin;
    std::vector<int> closeCodes;
};

template <> inline bool WebSocketEchoServer<websocketpp::config::asio>::isSecure() {
    return false;
}

template <> inline bool WebSocketEchoServer<websocketpp::config::asio_tls>::isSecure() {
    return true;
}

typedef WebSocketEchoServer<websocketpp::config::asio> PlainWebSocketServer;
typedef WebSocketEchoServer<websocketpp::config::asio_tls> SecureWebSocketServer;

} // namespace testsupport

#endif
