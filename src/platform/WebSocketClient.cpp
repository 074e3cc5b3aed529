// The only file that includes websocketpp: its clients take long to compile.
#include "platform/WebSocketClient.h"

#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/HttpTransfer.h"

namespace platform {

namespace {

// How often a connection whose library still holds bytes to send tells the sum how many are left.
const std::chrono::milliseconds QUEUE_REFRESH_INTERVAL(50);

// The bytes still to be sent by every connection together: each connection adds and takes back its own share.
std::atomic<size_t> queuedBytes(0);

// Adds size to the sum unless that would take it past the bound; false then, and nothing is added.
bool takeIntoQueue(size_t size) {
    const size_t bound = WebSocketClient::largestQueue();
    size_t held = queuedBytes.load();
    do {
        if (size > bound || held > bound - size) {
            return false;
        }
    } while (!queuedBytes.compare_exchange_weak(held, held + size));
    return true;
}

/*
 The server's answer to the opening handshake, whose status code is checked
 before the library reads the status line: the library keeps the code in its
 enumeration of the codes HTTP names, where a number outside that
 enumeration's range (above 511, or negative) is undefined behaviour. Such an
 answer is refused as the library refuses any answer it cannot parse: the
 connection fails.
*/
class CheckedResponse : public websocketpp::http::parser::response {
public:
    size_t consume(char const* bytes, size_t length) {
        if (!statusChecked) {
            checkStatusLine(bytes, length);
        }
        return websocketpp::http::parser::response::consume(bytes, length);
    }

private:
    void checkStatusLine(char const* bytes, size_t length) {
        const size_t room = websocketpp::http::max_header_size - std::min(statusLine.size(), websocketpp::http::max_header_size);
        statusLine.append(bytes, std::min(length, room));
        const std::string::size_type end = statusLine.find(websocketpp::http::header_delimiter);
        if (end == std::string::npos) {
            // A line longer than any header is the library's to refuse.
            statusChecked = room == 0;
            return;
        }
        statusChecked = true;
        const std::string line = statusLine.substr(0, end);
        std::string().swap(statusLine);
        // The code as the library reads it: the number that starts the text between the first two spaces.
        const std::string::size_type first = line.find(' ');
        const std::string::size_type second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second == std::string::npos) {
            return; // the library refuses the line itself
        }
        std::istringstream text(line.substr(first + 1, second - first - 1));
        int code = 0;
        if ((text >> code) &&
            (code < 0 || code > websocketpp::http::status_code::network_authentication_required)) {
            throw websocketpp::http::exception("Invalid response status code",
                                               websocketpp::http::status_code::bad_request);
        }
    }

    bool statusChecked = false;
    std::string statusLine;
};

// The library's client configurations, reading the handshake's answer as a CheckedResponse.
struct PlainConfig : websocketpp::config::asio_client {
    typedef PlainConfig type;
    typedef CheckedResponse response_type;
};

struct SecureConfig : websocketpp::config::asio_tls_client {
    typedef SecureConfig type;
    typedef CheckedResponse response_type;
};

template <typename Config> class Connection : public WebSocketClient {
public:
    typedef websocketpp::client<Config> Endpoint;

    explicit Connection(const Handlers& handlers) : handlers(handlers), queued(0), libraryQueued(0), refreshing(false) {
        endpoint.clear_access_channels(websocketpp::log::alevel::all);
        endpoint.clear_error_channels(websocketpp::log::elevel::all);
        endpoint.init_asio();
        endpoint.set_max_message_size(MAXIMUM_MESSAGE_SIZE);
        refreshTimer.reset(new boost::asio::steady_timer(endpoint.get_io_service()));
        lingerTimer.reset(new boost::asio::steady_timer(endpoint.get_io_service()));
        handshakeTimer.reset(new boost::asio::steady_timer(endpoint.get_io_service()));
        // The library's own wait for the handshake's answer ends the connection whenever it runs, also once the
        // answer has been read and the connection has opened: a thread held up past the wait (a loaded machine)
        // finds the answer and the wait due together and lost the healthy connection just after it opened. This
        // one (awaitHandshake) fails only a connection still waiting for its answer.
        endpoint.set_open_handshake_timeout(0);
        endpoint.set_tcp_post_init_handler([this](websocketpp::connection_hdl hdl) {
            // Started once the handshake's request has gone out, which the library writes as this returns: a thread
            // held up before that does not spend the wait.
            boost::asio::post(endpoint.get_io_service(), [this, hdl]() { awaitHandshake(hdl); });
        });
        endpoint.set_open_handler([this](websocketpp::connection_hdl) {
            handshakeTimer->cancel();
            if (this->handlers.opened) {
                this->handlers.opened();
            }
        });
        endpoint.set_close_handler([this](websocketpp::connection_hdl hdl) {
            const typename Endpoint::connection_ptr connection = endpoint.get_con_from_hdl(hdl);
            // The library closes for a message too large with its own error's text as the reason.
            const std::string tooLarge =
                websocketpp::processor::error::make_error_code(websocketpp::processor::error::message_too_big)
                    .message();
            if (connection->get_local_close_code() == MESSAGE_TOO_BIG &&
                connection->get_local_close_reason() == tooLarge && this->handlers.closedForTooLargeMessage) {
                this->handlers.closedForTooLargeMessage();
            }
            ended();
            linger(connection);
            if (this->handlers.closed) {
                this->handlers.closed(connection->get_remote_close_code(), connection->get_remote_close_reason());
            }
        });
        endpoint.set_fail_handler([this](websocketpp::connection_hdl hdl) {
            const typename Endpoint::connection_ptr connection = endpoint.get_con_from_hdl(hdl);
            ended();
            if (this->handlers.failed) {
                this->handlers.failed(connection->get_ec().message());
            }
        });
        endpoint.set_message_handler([this](websocketpp::connection_hdl, typename Config::message_type::ptr message) {
            if (this->handlers.received) {
                this->handlers.received(message->get_payload(),
                                        message->get_opcode() == websocketpp::frame::opcode::binary);
            }
        });
    }

    Endpoint& getEndpoint() { return endpoint; }

    bool start(const std::string& url, const std::string& origin, std::string& error) {
        websocketpp::lib::error_code code;
        const typename Endpoint::connection_ptr connection = endpoint.get_connection(url, code);
        if (code) {
            error = code.message();
            return false;
        }
        connection->replace_header("Origin", origin);
        endpoint.connect(connection);
        std::lock_guard<std::mutex> lock(mutex);
        handle = connection->get_handle();
        return true;
    }

    ~Connection() override {
        // What is still queued is dropped with the connection.
        queuedBytes -= queued.exchange(0);
    }

    void run() override { endpoint.run(); }

    bool send(std::string payload, bool binary, std::string& error) override {
        if (currentHandle().expired()) {
            error = NOT_CONNECTED;
            return false;
        }
        const size_t size = payload.size();
        if (!takeIntoQueue(size)) {
            error = "the messages still to be sent would pass " + std::to_string(largestQueue()) + " bytes";
            boost::asio::post(endpoint.get_io_service(), [this]() { overflow(); });
            return false;
        }
        queued += size;
        // Framed (copied and masked) on the connection's thread: a large message costs the caller no more than this.
        const auto message = std::make_shared<std::string>(std::move(payload));
        boost::asio::post(endpoint.get_io_service(), [this, message, binary]() { sendQueued(*message, binary); });
        return true;
    }

    void close() override {
        // On the connection's own thread, behind the messages sent before: the library's state is touched there only.
        boost::asio::post(endpoint.get_io_service(), [this]() {
            websocketpp::lib::error_code ignored;
            endpoint.close(currentHandle(), GOING_AWAY, std::string(), ignored);
        });
    }

    void leave() override {
        // On the connection's own thread: the wait is read there when the close goes out.
        boost::asio::post(endpoint.get_io_service(), [this]() {
            websocketpp::lib::error_code code;
            const typename Endpoint::connection_ptr connection = endpoint.get_con_from_hdl(currentHandle(), code);
            if (code) {
                return;
            }
            connection->set_close_handshake_timeout(LEAVING_CLOSE_WAIT);
            connection->close(GOING_AWAY, std::string(), code);
        });
    }

    void stop() override { endpoint.stop(); }

private:
    // Connection's thread. Hands payload over to the library, which frames it and queues the frame.
    void sendQueued(std::string& payload, bool binary) {
        const size_t size = payload.size();
        websocketpp::lib::error_code code;
        const typename Endpoint::connection_ptr connection = endpoint.get_con_from_hdl(currentHandle(), code);
        if (!code && connection->get_state() == websocketpp::session::state::open) {
            const typename Config::message_type::ptr message = connection->get_message(
                binary ? websocketpp::frame::opcode::binary : websocketpp::frame::opcode::text, 0);
            message->get_raw_payload().swap(payload);
            connection->send(message);
        }
        std::string().swap(payload);
        giveBack(size);
        if (!code) {
            countLibraryQueue(connection);
        }
    }

    // Connection's thread. The library's own queue joins the sum, and is looked at again while it holds bytes.
    void countLibraryQueue(const typename Endpoint::connection_ptr& connection) {
        const size_t now =
            connection->get_state() == websocketpp::session::state::closed ? 0 : connection->get_buffered_amount();
        if (now >= libraryQueued) {
            queued += now - libraryQueued;
            queuedBytes += now - libraryQueued;
        } else {
            giveBack(libraryQueued - now);
        }
        libraryQueued = now;
        if (now > 0 && !refreshing) {
            refreshing = true;
            const std::weak_ptr<typename Endpoint::connection_type> weak = connection;
            refreshTimer->expires_after(QUEUE_REFRESH_INTERVAL);
            refreshTimer->async_wait([this, weak](const boost::system::error_code& cancelled) {
                refreshing = false;
                const typename Endpoint::connection_ptr still = weak.lock();
                if (!cancelled && still) {
                    countLibraryQueue(still);
                }
            });
        }
    }

    void giveBack(size_t size) {
        queued -= size;
        queuedBytes -= size;
    }

    // Connection's thread, once it has closed or failed: nothing more is sent, and nothing is waited for.
    void ended() {
        giveBack(libraryQueued);
        libraryQueued = 0;
        refreshTimer->cancel();
        handshakeTimer->cancel();
    }

    // Connection's thread, once connected (and through TLS for wss) and the handshake's request is out: a
    // connection whose answer has not come within OPEN_HANDSHAKE_WAIT fails as the library's own wait failed it,
    // with its error.
    void awaitHandshake(websocketpp::connection_hdl hdl) {
        websocketpp::lib::error_code gone;
        const typename Endpoint::connection_ptr waiting = endpoint.get_con_from_hdl(hdl, gone);
        if (gone || waiting->get_state() != websocketpp::session::state::connecting) {
            return; // it has opened or ended already: nothing is waited for
        }
        const std::weak_ptr<typename Endpoint::connection_type> weak = waiting;
        handshakeTimer->expires_after(std::chrono::milliseconds(OPEN_HANDSHAKE_WAIT));
        handshakeTimer->async_wait([weak](const boost::system::error_code& cancelled) {
            const typename Endpoint::connection_ptr connection = weak.lock();
            // Decided by the connection's state when the wait runs, not by the clock: an answer read just before
            // has opened it.
            if (!cancelled && connection && connection->get_state() == websocketpp::session::state::connecting) {
                connection->terminate(websocketpp::error::make_error_code(websocketpp::error::open_handshake_timeout));
            }
        });
    }

    // Connection's thread. A send passed the bound: the connection goes with what it still had to send.
    void overflow() {
        websocketpp::lib::error_code code;
        const typename Endpoint::connection_ptr connection = endpoint.get_con_from_hdl(currentHandle(), code);
        if (overflowed || code || connection->get_state() == websocketpp::session::state::closed) {
            return; // told once: the sends that came after it find the connection going
        }
        overflowed = true;
        if (handlers.queueOverflowed) {
            handlers.queueOverflowed();
        }
        // Closed under the library rather than ended through it: a write that the peer never takes would keep the
        // connection, its queue and this thread's run waiting. Its read and write fail at once, and the library
        // then ends the connection (closed follows).
        boost::system::error_code ignored;
        connection->get_raw_socket().close(ignored);
    }

    // Connection's thread. Keeps the socket of a closed connection open a little longer (CLOSED_SOCKET_LINGER).
    void linger(const typename Endpoint::connection_ptr& connection) {
        if (overflowed) {
            return; // its queue is let go at once, and the peer reads nothing anyway
        }
        lingerTimer->expires_after(std::chrono::milliseconds(CLOSED_SOCKET_LINGER));
        lingerTimer->async_wait([connection](const boost::system::error_code&) {});
    }

    websocketpp::connection_hdl currentHandle() {
        std::lock_guard<std::mutex> lock(mutex);
        return handle;
    }

    Handlers handlers;
    Endpoint endpoint;
    std::mutex mutex;
    websocketpp::connection_hdl handle;
    // This connection's share of the sum: messages posted to its thread, and what its library still holds.
    std::atomic<size_t> queued;
    // Connection's thread only: the library's part of queued, as last looked at, and whether a look is due.
    size_t libraryQueued;
    bool refreshing;
    bool overflowed = false;
    std::unique_ptr<boost::asio::steady_timer> refreshTimer;
    std::unique_ptr<boost::asio::steady_timer> lingerTimer;
    std::unique_ptr<boost::asio::steady_timer> handshakeTimer;
};

typedef Connection<PlainConfig> PlainConnection;
typedef Connection<SecureConfig> SecureConnection;

std::shared_ptr<boost::asio::ssl::context> newTLSContext(const std::string& host) {
    const auto context = std::make_shared<boost::asio::ssl::context>(boost::asio::ssl::context::tls_client);
    // OpenSSL's default paths: the system's trusted authorities, or the bundle that
    // HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE (SSL_CERT_FILE) names in place of the system's bundle file.
    context->set_default_verify_paths();
    context->set_verify_mode(boost::asio::ssl::verify_peer);
    context->set_verify_callback(boost::asio::ssl::host_name_verification(host));
    return context;
}

} // namespace

const int WebSocketClient::GOING_AWAY;
const size_t WebSocketClient::LARGEST_QUEUE;
const long WebSocketClient::CLOSED_SOCKET_LINGER;
const char* const WebSocketClient::NOT_CONNECTED = "not connected";
const char* const WebSocketClient::LARGEST_QUEUE_VARIABLE = "PEVRIXJS_TEST_LARGEST_SOCKET_QUEUE";

size_t WebSocketClient::largestQueue() {
    const char* const value = std::getenv(LARGEST_QUEUE_VARIABLE);
    const long long bytes = value != nullptr ? std::atoll(value) : 0;
    const size_t share = static_cast<size_t>(ProcessMemory::shareOf(SHARE));
    // It only ever lowers the bound.
    return bytes > 0 && static_cast<unsigned long long>(bytes) < share ? static_cast<size_t>(bytes) : share;
}

size_t WebSocketClient::queuedInSum() {
    return queuedBytes.load();
}
const long WebSocketClient::LEAVING_CLOSE_WAIT;
const long WebSocketClient::OPEN_HANDSHAKE_WAIT;
const int WebSocketClient::MESSAGE_TOO_BIG;
const size_t WebSocketClient::MAXIMUM_MESSAGE_SIZE;

WebSocketClient::~WebSocketClient() = default;

std::unique_ptr<WebSocketClient> WebSocketClient::open(const std::string& url, const std::string& origin,
                                                       const Handlers& handlers, std::string& error) {
    // The library finds the machine's byte order on its first 64-bit frame length and keeps it in a static that it
    // writes unguarded: connections framing their first long messages together on their threads raced on it. Found
    // here, once, before any connection's thread starts.
    static const bool byteOrderKnown = (websocketpp::lib::net::_htonll(0), true);
    (void)byteOrderKnown;
    const bool secure = url.compare(0, 6, "wss://") == 0;
    if (!secure && url.compare(0, 5, "ws://") != 0) {
        error = "Invalid WebSocket URI";
        return nullptr;
    }
    const websocketpp::uri parsed(url);
    if (!parsed.get_valid()) {
        error = "Invalid WebSocket URI";
        return nullptr;
    }
    // Resolved here, once, so that a name that does not resolve fails now rather than later on the I/O thread.
    try {
        boost::asio::io_context io;
        boost::asio::ip::tcp::resolver(io).resolve(parsed.get_host(), parsed.get_port_str());
    } catch (const std::exception& exception) {
        error = exception.what();
        return nullptr;
    }
    if (secure) {
        std::unique_ptr<SecureConnection> connection(new SecureConnection(handlers));
        const std::string host = parsed.get_host();
        connection->getEndpoint().set_tls_init_handler(
            [host](websocketpp::connection_hdl) { return newTLSContext(host); });
        if (!connection->start(url, origin, error)) {
            return nullptr;
        }
        return connection;
    }
    std::unique_ptr<PlainConnection> connection(new PlainConnection(handlers));
    if (!connection->start(url, origin, error)) {
        return nullptr;
    }
    return connection;
}

} // namespace platform
