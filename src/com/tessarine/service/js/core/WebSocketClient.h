#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBSOCKETCLIENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBSOCKETCLIENT_H

#include <memory>
#include <string>

#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class WebSocketConnection;
class WebSocketClient;
typedef std::shared_ptr<WebSocketClient> SPWebSocketClient;

/*!
 @class WebSocketClient
 The node of a script WebSocket: one connection, ws or wss, whose events
 reach the script as "open", "close" (reason "REASON"), "message" (data a
 string for text, a new ArrayBuffer for binary) and "error" (name "NAME",
 message "MESSAGE"). readyState reads 3 until the connection opens, 1 while
 it is open and 3 again once it has closed; nothing is queued before
 "open".

 The connection runs on a thread of its own (WebSocketConnection), which
 never owns the node: the node is always destroyed on the main thread, and
 its end lets the connection go (closing it as going away when open).

 Main thread only.
*/
class WebSocketClient : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    WebSocketClient();
    ~WebSocketClient() override;

    /*!
     Starts connecting to url, the Origin header being the location's host
     and port; call once a shared pointer owns the node. A refused URL, a
     host that does not resolve or another failure is logged at ERROR as
     "WebSocket Exception: %s" and leaves the node without a connection.
     While WebSocketConnection::MAXIMUM_CONNECTIONS are connecting or open,
     it does not connect either: the node hears "error" on a later pass.
    */
    void connect(const std::string& url);

    int32 getReadyState() const;

    /*!
     Sends one text or binary message while open, taking payload over; else
     the WARNING "WebSocket Error: no connected session". Past the bound of
     what all sockets may have still to send, the connection closes
     (WebSocketConnection::send).
    */
    void send(std::string payload, bool binary);

    /*! Starts the closing handshake while open (going away, 1001); else the same WARNING. */
    void close();

    /*! True for "open", "close", "message" and "error", else as any node. */
    bool isEventSupported(const std::string& type) override;

    /*! Lets the connection go (see the class), then ends as any node. */
    void end() override;

    /*! The events, dispatched to the script object; each only while the node lives. */
    void notifyOpen();
    void notifyClose();
    void notifyMessage(const std::string& payload, bool binary);
    void notifyFail();

private:
    std::shared_ptr<WebSocketConnection> connection;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
