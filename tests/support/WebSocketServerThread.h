#ifndef TESTS_SUPPORT_WEBSOCKETSERVERTHREAD_H
#define TESTS_SUPPORT_WEBSOCKETSERVERTHREAD_H

#include <boost/asio.hpp>
#include <thread>
#include <websocketpp/server.hpp>

namespace testsupport {

/*!
 A websocketpp server of the tests, without log output, ready for its
 handlers when made; start listens on a free port of 127.0.0.1 and runs the
 server on a thread of its own until stop, which the destructor calls too.
 A server whose handlers use its owner's members stops it first thing in the
 owner's destructor.
*/
template <typename Config> class WebSocketServerThread {
public:
    typedef websocketpp::server<Config> Server;

    WebSocketServerThread() {
        server.clear_access_channels(websocketpp::log::alevel::all);
        server.clear_error_channels(websocketpp::log::elevel::all);
        server.init_asio();
        server.set_reuse_addr(true);
        // No wait for a client's handshake: the library's wait, run late on a loaded machine, ends a connection that
        // has opened by then, and the test's client sees its connection end for no reason of its own.
        server.set_open_handshake_timeout(0);
    }

    ~WebSocketServerThread() { stop(); }

    WebSocketServerThread(const WebSocketServerThread&) = delete;
    WebSocketServerThread& operator=(const WebSocketServerThread&) = delete;

    void start() {
        websocketpp::lib::error_code code;
        server.listen(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0), code);
        server.start_accept(code);
        boost::system::error_code asioCode;
        port = server.get_local_endpoint(asioCode).port();
        thread = std::thread([this]() { server.run(); });
    }

    void stop() {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    unsigned short getPort() const { return port; }

    Server server;

private:
    unsigned short port = 0;
    std::thread thread;
};

} // namespace testsupport

#endif
