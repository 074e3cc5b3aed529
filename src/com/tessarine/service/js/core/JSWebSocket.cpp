/*
 * Gives scripts a WebSocket object backed by a native WebSocketClient. The constructor callback
 * makes the client, starts its connection and stores it as the private data of a new script
 * object; the getters and functions get it back from there through socketOf. The class has the
 * Node class as its parent, and the "on..." properties go straight to JSNode's handler accessors,
 * so this code deals with no events itself.
 */
#include "com/tessarine/service/js/core/JSWebSocket.h"

#include <exception>
#include <memory>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/WebSocketClient.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

const JSPropertyAttributes none = kJSPropertyAttributeNone;

// The cast gives null when the object's node is missing or is not a WebSocketClient, so callers
// must test the result before using it.
SPWebSocketClient socketOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<WebSocketClient>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getReadyState(const BindingCall& call) {
    const SPWebSocketClient socket = socketOf(call.ctx, call.self);
    // 3 is CLOSED in the WebSocket standard: an object without a client reads as a finished
    // connection.
    return call.makeNumber(socket ? socket->getReadyState() : 3);
}

JSValueRef getBufferedAmount(const BindingCall& call) {
    return call.makeNumber(0);
}

// Accepted and dropped: these values have no writer.
void ignoreAssignment(const BindingCall&) {
}

JSValueRef send(const BindingCall& call) {
    const SPWebSocketClient socket = socketOf(call.ctx, call.self);
    if (call.count == 0 || !socket) {
        return call.undefined();
    }
    const JSValueRef data = call.args[0];
    // Buffers go out with the flag true and strings with false. Other values are not converted:
    // send(5) logs a warning and sends nothing, not "5".
    if (engine::JSValueIsArrayBufferOrView(call.ctx, data)) {
        uint32 length = 0;
        void* bytes = nullptr;
        const JSObjectRef object = JSValueToObject(call.ctx, data, nullptr);
        if (object != nullptr && engine::JSObjectGetArrayBufferBytes(call.ctx, object, &length, &bytes)) {
            // The explicit length keeps zero bytes inside the data: for the bytes 1, 0, 2 the
            // string holds all three.
            socket->send(std::string(static_cast<const char*>(bytes), length), true);
        }
    } else if (JSValueIsString(call.ctx, data)) {
        socket->send(JSUtilities::valueToString(call.ctx, data), false);
    } else {
        QPLX_LOG_WARNING_MODULE("JS", "WebSocket send only supports string or TypeArray messages");
    }
    return call.undefined();
}

JSValueRef close(const BindingCall& call) {
    if (const SPWebSocketClient socket = socketOf(call.ctx, call.self)) {
        socket->close();
    }
    return call.undefined();
}

JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t argumentCount, const JSValueRef arguments[],
                      JSValueRef* exception) {
    if (argumentCount == 0) {
        *exception = JSUtilities::makeJSString(ctx, "WebSocket Syntax error, invalid constructor");
        return nullptr;
    }
    const auto socket = std::make_shared<WebSocketClient>();
    try {
        // A std::exception from here is logged and not passed to the script: "new WebSocket(url)"
        // still returns an object.
        socket->connect(JSUtilities::valueToString(ctx, arguments[0]));
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "WebSocket Exception: %s", failure.what());
    }
    // The pointer is stored as an SPWebKitNode, not as an SPWebSocketClient, because the object is
    // also a Node; socketOf casts it back down. The heap copy shares ownership, so the client
    // outlives this call.
    return JSWebSocket::JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(socket));
}

} // namespace

JSWebSocket::JSWebSocket() : JSBindingClass(true) {
    constructorName = "WebSocket";
}

void JSWebSocket::init() {
    static const JSStaticValue values[] = {
        {"readyState", bindingGetter<getReadyState>, bindingSetter<ignoreAssignment>, none},
        {"bufferedAmount", bindingGetter<getBufferedAmount>, bindingSetter<ignoreAssignment>, none},
        {"onopen", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onclose", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onmessage", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onerror", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {nullptr, nullptr, nullptr, 0},
    };
    // Read-only keeps a script's plain assignment from replacing these functions. The null entry
    // ends the table for JavaScriptCore.
    static const JSStaticFunction functions[] = {
        {"send", bindingFunction<send>, kJSPropertyAttributeReadOnly},
        {"close", bindingFunction<close>, kJSPropertyAttributeReadOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("WebSocket", values, functions, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

void JSWebSocket::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, construct);
    if (constructor != nullptr) {
        JSUtilities::setPropertyAsObject(ctx, JSContextGetGlobalObject(ctx), "WebSocket", constructor, false);
    }
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
