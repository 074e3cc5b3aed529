#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBSOCKETCONNECTION_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBSOCKETCONNECTION_H

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"

namespace platform {
class WebSocketClient;
}

namespace com {
namespace tessarine {
namespace core {
namespace util {
class Scheduler;
}
} // namespace core
namespace service {
namespace js {
namespace core {

class WebSocketClient;

/*!
 @class WebSocketConnection
 What a script WebSocket shares with the thread that runs its connection:
 the platform connection, the ready state and the way back to the node.

 The I/O thread co-owns this object (never the node) until its run has
 ended, so neither a node that goes nor a script context that ends can
 destroy the connection under it; the node is reached only through a weak
 pointer, on the main thread. Every event crosses to the main thread with
 the scheduler's blocking call, so the connection reads no further input
 until the script has seen the event. A hand-over after the node has let
 go (detach), after the node is gone or ended, or after the main loop has
 finished returns at once and dispatches nothing.

 The state turns OPEN on the main thread, just before "open" is
 dispatched: a script never reads 1, nor sends, before it has heard
 "open".

 An exception out of the connection's run is caught on its thread and
 logged at ERROR; the state then reads CLOSED and the node hears "close" if
 the connection was open, else "error".

 getReadyState, send and close: any thread; the rest as stated.
*/
class WebSocketConnection : public std::enable_shared_from_this<WebSocketConnection> {
public:
    /*! The only ready states scripts see: not connected (before and after) and open. */
    enum ReadyState { OPEN = 1, CLOSED = 3 };

    /*!
     The most connections a game holds at once, connecting or open: each
     runs on a thread of its own, so that a game opening sockets without end
     would otherwise exhaust the machine's threads and hold up the program's
     end. A connection's place is free again once it has failed or closed.
    */
    static const int32 MAXIMUM_CONNECTIONS = 200;

    /*!
     Main thread. When MAXIMUM_CONNECTIONS are held, a new WebSocket must not
     connect: its node hears "error" on a later pass of the main loop, as from
     a refused connection, and the answer is true. The WARNING that names the
     bound is logged at most once a second, with how many were refused.
    */
    static bool refuseOverTheBound(const std::weak_ptr<WebSocketClient>& node);

    /*!
     Main thread. Checks url, resolves its host (blocking) and starts
     connecting with the Origin header origin; the node hears of the
     connection's events. Null with error set when the URL is refused or its
     host does not resolve.
    */
    static std::shared_ptr<WebSocketConnection> open(const std::string& url, const std::string& origin,
                                                     const std::weak_ptr<WebSocketClient>& node,
                                                     std::string& error);

    ~WebSocketConnection();

    /*! Main thread. Runs the connection on a background thread of the scheduler until it ends. */
    void start();

    int32 getReadyState() const;

    /*!
     Queues a text or binary message while open, taking payload over;
     otherwise, or when it cannot, a WARNING and nothing sent. A message that
     would take what all sockets still have to send past
     platform::WebSocketClient::largestQueue() closes the connection: a
     WARNING naming the bound, then "error" and "close".
    */
    void send(std::string payload, bool binary);

    /*! Starts the closing handshake (going away) while open; otherwise the WARNING. */
    void close();

    /*!
     Main thread, from the node's end. No event reaches the node from now on:
     an open connection is closed (the server still hears why, and its answer
     is waited for only briefly: platform::WebSocketClient::leave), one
     still connecting is stopped.
    */
    void detach();

private:
    WebSocketConnection(const std::weak_ptr<WebSocketClient>& node,
                        const std::weak_ptr<com::tessarine::core::util::Scheduler>& scheduler);

    /*! The thread body: runs the connection and catches whatever escapes it. */
    void run();

    /*! I/O thread. Runs notify with the node on the main thread and waits; nothing when detached. */
    void handOver(const std::function<void(WebSocketClient&)>& notify);

    void opened();
    void closed();
    void failed(const std::string& message);
    void overflowed();
    void received(const std::string& payload, bool binary);

    /*! Any thread. Gives this connection's place back, once; from the end of its run, its close or its failure. */
    void releasePlace();

    const std::weak_ptr<WebSocketClient> node;
    const std::weak_ptr<com::tessarine::core::util::Scheduler> scheduler;
    std::atomic<int32> readyState;
    std::atomic<bool> detached;
    // Whether this connection counts against MAXIMUM_CONNECTIONS: from open until releasePlace.
    std::atomic<bool> holdsPlace;
    // Set once by open before any thread runs it, then read only.
    std::unique_ptr<platform::WebSocketClient> client;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
