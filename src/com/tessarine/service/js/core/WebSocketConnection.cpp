/*
 * Runs a script's WebSocket on a background thread and brings its events back to the node on the
 * main thread. open builds the connection and takes a place in a process-wide count; start then
 * queues run, which stays in the platform client while its handlers pass events through handOver.
 * The two threads share only atomics and the client: the ready state, the detached mark and the
 * mark of a held place. Each way a connection can end leads to releasePlace, which counts it once.
 */
#include "com/tessarine/service/js/core/WebSocketConnection.h"

#include <chrono>
#include <exception>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/core/WebSocketClient.h"
#include "platform/WebSocketClient.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::util::Scheduler;

namespace {

const char* const noSession = "WebSocket Error: no connected session";

// The connections that hold a place, of all games: taken on the main thread, given back on any.
std::atomic<int32> placesHeld(0);

// Null when there is no application, so callers test the result before they use it.
std::shared_ptr<Scheduler> applicationScheduler() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    return application ? application->getScheduler() : nullptr;
}

} // namespace

// CLOSED also stands for "still connecting". holdsPlace starts false, so a connection dropped
// before open succeeds leaves the count alone.
WebSocketConnection::WebSocketConnection(const std::weak_ptr<WebSocketClient>& node,
                                         const std::weak_ptr<Scheduler>& scheduler)
    : node(node), scheduler(scheduler), readyState(CLOSED), detached(false), holdsPlace(false) {
}

// Covers a connection that was opened but never ran; after a run the place is already back and
// this does nothing.
WebSocketConnection::~WebSocketConnection() {
    releasePlace();
}

// The header gives the value; this definition gives the constant storage, which code that binds it
// to a reference needs.
const int32 WebSocketConnection::MAXIMUM_CONNECTIONS;

bool WebSocketConnection::refuseOverTheBound(const std::weak_ptr<WebSocketClient>& node) {
    // The test and the later increment in open are both on the main thread, so no other open slips
    // between them; other threads can only lower the count. With 199 held a socket may connect,
    // with 200 it is refused.
    if (placesHeld.load() < MAXIMUM_CONNECTIONS) {
        return false;
    }
    // Main thread only: the constructor of a script WebSocket.
    static bool warned = false;
    static std::chrono::steady_clock::time_point lastWarning;
    static unsigned refusedSinceWarning = 0;
    ++refusedSinceWarning;
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // The flag is needed because a steady clock's zero point is arbitrary and cannot mean "never
    // warned". Refusals at 0, 0.3, 0.6 and 1.2 seconds log twice: the first line reports 1, the
    // second 3.
    if (!warned || now - lastWarning >= std::chrono::seconds(1)) {
        QPLX_LOG_WARNING_MODULE("JS",
                                "WebSocket: a game holds at most %d connections, connecting or open; %u new "
                                "WebSocket(s) refused until one of them closes",
                                static_cast<int>(MAXIMUM_CONNECTIONS), refusedSinceWarning);
        warned = true;
        lastWarning = now;
        refusedSinceWarning = 0;
    }
    // Never inside the constructor: the script sets its handlers first.
    if (const std::shared_ptr<Scheduler> calls = applicationScheduler()) {
        // The call holds the node weakly: a node that goes or ends before the call runs is
        // skipped, not kept alive.
        calls->callFunctionAfterDelay(
            [node]() {
                const std::shared_ptr<WebSocketClient> socket = node.lock();
                if (socket && !socket->isEnded()) {
                    socket->notifyFail();
                }
            },
            0);
    }
    return true;
}

std::shared_ptr<WebSocketConnection> WebSocketConnection::open(const std::string& url, const std::string& origin,
                                                               const std::weak_ptr<WebSocketClient>& node,
                                                               std::string& error) {
    const std::shared_ptr<Scheduler> calls = applicationScheduler();
    if (!calls) {
        error = "no scheduler to run the connection on";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared. The shared pointer must exist
    // before start, which calls shared_from_this.
    const std::shared_ptr<WebSocketConnection> connection(new WebSocketConnection(node, calls));
    // The handlers run only inside run, on the thread that co-owns the connection: a plain pointer is safe there.
    WebSocketConnection* const self = connection.get();
    platform::WebSocketClient::Handlers handlers;
    // A shared pointer captured here would let the connection own itself through its client, and
    // it would never be destroyed.
    handlers.opened = [self]() { self->opened(); };
    handlers.closed = [self](int, const std::string&) { self->closed(); };
    handlers.closedForTooLargeMessage = []() {
        // The script's close event says nothing of why: the log does.
        QPLX_LOG_WARNING_MODULE("JS",
                                "WebSocket: a message larger than %u bytes came; the connection is closed with code %d",
                                static_cast<unsigned>(platform::WebSocketClient::MAXIMUM_MESSAGE_SIZE),
                                platform::WebSocketClient::MESSAGE_TOO_BIG);
    };
    handlers.failed = [self](const std::string& message) { self->failed(message); };
    handlers.queueOverflowed = [self]() { self->overflowed(); };
    handlers.received = [self](const std::string& payload, bool binary) { self->received(payload, binary); };
    connection->client = platform::WebSocketClient::open(url, origin, handlers, error);
    if (!connection->client) {
        return nullptr;
    }
    // Reached only with a client, so a refused URL costs no place. No thread runs the connection
    // yet, so no release can fall between the mark and the count.
    connection->holdsPlace.store(true);
    ++placesHeld;
    return connection;
}

void WebSocketConnection::start() {
    const std::shared_ptr<Scheduler> calls = scheduler.lock();
    if (!calls) {
        QPLX_LOG_ERROR_MODULE("JS", "WebSocket: no scheduler to run the connection on");
        return;
    }
    const std::shared_ptr<WebSocketConnection> self = shared_from_this();
    // The captured shared pointer is the thread's share of ownership: it keeps the connection and
    // its client alive until run returns, even if the node drops its own.
    calls->callFunctionInBackground([self]() { self->run(); }, false, "WebSocket");
}

int32 WebSocketConnection::getReadyState() const {
    return readyState.load();
}

void WebSocketConnection::send(std::string payload, bool binary) {
    std::string error;
    // The state can go stale right after this load, when the connection ends on its own thread.
    // The client then answers NOT_CONNECTED, and the script's developer sees the same warning as
    // for a socket that was not open.
    if (readyState.load() != OPEN) {
        QPLX_LOG_WARNING_MODULE("JS", noSession);
    } else if (!client->send(std::move(payload), binary, error) && error == platform::WebSocketClient::NOT_CONNECTED) {
        QPLX_LOG_WARNING_MODULE("JS", noSession);
    }
    // A send past the bound is told of on the connection's thread (overflowed), with the events that follow.
}

void WebSocketConnection::close() {
    if (readyState.load() != OPEN) {
        QPLX_LOG_WARNING_MODULE("JS", noSession);
        return;
    }
    // The state stays OPEN until closed runs on the connection's thread.
    client->close();
}

void WebSocketConnection::detach() {
    // Marked before the state is read: if the connection opens just after, opened sees the mark
    // and leaves by itself, and hand-overs already queued are dropped on the main thread.
    detached.store(true);
    if (readyState.load() == OPEN) {
        client->leave();
    } else {
        client->stop();
    }
}

void WebSocketConnection::run() {
    bool failedToRun = false;
    try {
        client->run();
    } catch (const std::exception& exception) {
        QPLX_LOG_ERROR_MODULE("JS", "WebSocket: the connection's thread failed: %s", exception.what());
        failedToRun = true;
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "WebSocket: the connection's thread failed");
        failedToRun = true;
    }
    // Catches the ends at which neither closed nor failed ran, such as an exception; after those
    // two it changes nothing.
    releasePlace();
    if (failedToRun) {
        // The exchange reads the old state and closes in one step, so the choice between "close"
        // and "error" rests on the state that was really replaced.
        const bool wasOpen = readyState.exchange(CLOSED) == OPEN;
        if (wasOpen) {
            handOver([](WebSocketClient& socket) { socket.notifyClose(); });
        } else {
            handOver([](WebSocketClient& socket) { socket.notifyFail(); });
        }
    }
}

void WebSocketConnection::handOver(const std::function<void(WebSocketClient&)>& notify) {
    // Spares a detached connection the blocking trip to the main thread. It is not enough alone,
    // so the call tests the mark again when it runs.
    if (detached.load()) {
        return;
    }
    const std::shared_ptr<Scheduler> calls = scheduler.lock();
    if (!calls) {
        return;
    }
    const std::weak_ptr<WebSocketClient> target = node;
    const std::weak_ptr<WebSocketConnection> self = shared_from_this();
    calls->callFunctionOnMainThread([target, self, notify]() {
        const std::shared_ptr<WebSocketConnection> connection = self.lock();
        const std::shared_ptr<WebSocketClient> socket = target.lock();
        // detach may have run on the main thread while this call waited its turn. The locked
        // pointers keep the node and the connection alive while notify runs.
        if (connection && !connection->detached.load() && socket && !socket->isEnded()) {
            notify(*socket);
        }
    });
}

void WebSocketConnection::opened() {
    // detach came while the connection was being made: the new connection is left at once and the
    // script hears nothing.
    if (detached.load()) {
        client->leave();
        return;
    }
    // Open for the script only as it hears "open": until then it reads 3 and its sends are refused.
    handOver([this](WebSocketClient& socket) {
        // Written on the main thread, so it cannot change halfway through a script's turn. Using
        // this is sound because handOver holds the connection while it calls notify.
        readyState.store(OPEN);
        socket.notifyOpen();
    });
    QPLX_LOG_DEBUG_MODULE("JS", "WebSocket connected");
}

void WebSocketConnection::closed() {
    // Stored before the hand-over, so a script that reads the state in its "close" handler finds
    // 3.
    readyState.store(CLOSED);
    // Free before the script hears "close": a socket it opens then finds the place.
    releasePlace();
    handOver([](WebSocketClient& socket) { socket.notifyClose(); });
    QPLX_LOG_DEBUG_MODULE("JS", "WebSocket closed");
}

void WebSocketConnection::failed(const std::string& message) {
    QPLX_LOG_DEBUG_MODULE("JS", "WebSocket failure: %s", message);
    // Given back before "error" is dispatched, so a socket that the handler opens in its turn can
    // have the place.
    releasePlace();
    handOver([](WebSocketClient& socket) { socket.notifyFail(); });
    QPLX_LOG_ERROR_MODULE("JS", "WebSocket: connection failed");
}

void WebSocketConnection::overflowed() {
    QPLX_LOG_WARNING_MODULE("JS",
                            "WebSocket: the messages still to be sent would pass %u bytes, the most that all sockets "
                            "may hold together; the connection is closed",
                            static_cast<unsigned>(platform::WebSocketClient::largestQueue()));
    // Tells only of the error. The place and the state are left to closed, which deals with the
    // end of the connection.
    handOver([](WebSocketClient& socket) { socket.notifyFail(); });
}

void WebSocketConnection::received(const std::string& payload, bool binary) {
    // The closure has its own copy of the payload, so the message does not depend on the client's
    // buffer.
    handOver([payload, binary](WebSocketClient& socket) { socket.notifyMessage(payload, binary); });
}

void WebSocketConnection::releasePlace() {
    // Several paths may come here for one connection, on different threads; the exchange lets just
    // one see true. With 5 held, closed brings the count to 4, and the calls from run and the
    // destructor leave it at 4.
    if (holdsPlace.exchange(false)) {
        --placesHeld;
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
