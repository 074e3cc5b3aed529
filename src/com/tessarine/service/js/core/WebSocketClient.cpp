/*
 * Connects a script-visible node to a WebSocketConnection and turns what happens on it into script
 * events. connect opens the connection with a shared pointer to this node, keeps it and starts it;
 * send, close and getReadyState then pass through to it. The notify methods build an event with
 * makeEvent, set its properties and dispatch it. Both end and the destructor detach the
 * connection.
 */
#include "com/tessarine/service/js/core/WebSocketClient.h"

#include <cstring>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/core/JSLocation.h"
#include "com/tessarine/service/js/core/WebSocketConnection.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::WebSocketClient)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

WebSocketClient::WebSocketClient() : WebKitNode("WebSocket") {
}

WebSocketClient::~WebSocketClient() {
    // Covers a node destroyed without end. As end leaves connection set, a node that was ended
    // detaches a second time here, so detach must accept repeated calls.
    if (connection) {
        connection->detach();
    }
}

void WebSocketClient::connect(const std::string& url) {
    // Asked before anything is opened: a refused node gets no new connection, and getReadyState
    // keeps answering as before.
    if (WebSocketConnection::refuseOverTheBound(getSPThis<WebSocketClient>())) {
        return;
    }
    std::string error;
    connection = WebSocketConnection::open(url, JSLocation::getHostAndPort(), getSPThis<WebSocketClient>(), error);
    if (!connection) {
        QPLX_LOG_ERROR_MODULE("JS", "WebSocket Exception: %s", error);
        return;
    }
    // Opening and starting are separate steps so that connection is already stored when the work
    // begins; send and getReadyState can then use it from the first event on.
    connection->start();
}

int32 WebSocketClient::getReadyState() const {
    // A node that never connected, or whose open failed, reads as closed. The cast gives both
    // branches the same integer type.
    return connection ? connection->getReadyState() : static_cast<int32>(WebSocketConnection::CLOSED);
}

void WebSocketClient::send(std::string payload, bool binary) {
    if (!connection) {
        QPLX_LOG_WARNING_MODULE("JS", "WebSocket Error: no connected session");
        return;
    }
    // Only a missing connection is caught above; one that exists but is not open is left for
    // WebSocketConnection::send to handle.
    connection->send(std::move(payload), binary);
}

void WebSocketClient::close() {
    if (!connection) {
        QPLX_LOG_WARNING_MODULE("JS", "WebSocket Error: no connected session");
        return;
    }
    connection->close();
}

bool WebSocketClient::isEventSupported(const std::string& type) {
    return type == "open" || type == "close" || type == "message" || type == "error" ||
           WebKitNode::isEventSupported(type);
}

void WebSocketClient::end() {
    // Detached before the base class ends the node, so the connection has been told to let go by
    // then. The pointer stays, and later calls still reach the detached connection.
    if (connection) {
        connection->detach();
    }
    WebKitNode::end();
}

namespace {

// The default Event of type aimed at node's script object; null when the node or the context has none.
JSObjectRef makeEvent(WebKitNode& node, const std::string& type, JSGlobalContextRef& ctx) {
    // ctx is handed back so that callers set properties in the context the event was made in. On
    // null the notify methods dispatch nothing, so an event for a node without a script object is
    // dropped.
    const JSObjectRef target = node.getJSObject();
    ctx = WebKitContext::getInstance()->getGlobalContext();
    if (target == nullptr || ctx == nullptr) {
        return nullptr;
    }
    return JSEvent::JSClass()->makeDefaultEvent(ctx, target, type);
}

} // namespace

void WebSocketClient::notifyOpen() {
    JSGlobalContextRef ctx = nullptr;
    if (const JSObjectRef event = makeEvent(*this, "open", ctx)) {
        dispatchEventWithObject("open", event);
    }
}

void WebSocketClient::notifyClose() {
    JSGlobalContextRef ctx = nullptr;
    if (const JSObjectRef event = makeEvent(*this, "close", ctx)) {
        JSUtilities::setPropertyAsString(ctx, event, "reason", "REASON", false);
        dispatchEventWithObject("close", event);
    }
}

void WebSocketClient::notifyMessage(const std::string& payload, bool binary) {
    JSGlobalContextRef ctx = nullptr;
    const JSObjectRef event = makeEvent(*this, "message", ctx);
    if (event == nullptr) {
        return;
    }
    if (!binary) {
        JSUtilities::setPropertyAsString(ctx, event, "data", payload, false);
    } else {
        const JSObjectRef buffer = engine::JSObjectMakeArrayBuffer(ctx, static_cast<uint32>(payload.size()));
        // Without a buffer the message is dropped whole rather than dispatched with no data.
        if (buffer == nullptr) {
            return;
        }
        uint32 length = 0;
        void* bytes = nullptr;
        // length is the new buffer's own size, which was requested as the payload's: 5 bytes
        // received give a buffer of 5 and a copy of 5. An empty payload skips the copy, as bytes
        // may then be null, and still arrives as an empty buffer.
        if (engine::JSObjectGetArrayBufferBytes(ctx, buffer, &length, &bytes) && length > 0) {
            std::memcpy(bytes, payload.data(), length);
        }
        JSUtilities::setPropertyAsObject(ctx, event, "data", buffer, false);
    }
    dispatchEventWithObject("message", event);
}

void WebSocketClient::notifyFail() {
    // Logged before the event is made, so the failure leaves a trace even when there is no script
    // object to tell.
    QPLX_LOG_DEBUG_MODULE("JS", "WebSocket failed");
    JSGlobalContextRef ctx = nullptr;
    if (const JSObjectRef event = makeEvent(*this, "error", ctx)) {
        JSUtilities::setPropertyAsString(ctx, event, "name", "NAME", false);
        JSUtilities::setPropertyAsString(ctx, event, "message", "MESSAGE", false);
        dispatchEventWithObject("error", event);
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
