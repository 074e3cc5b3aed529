/*
 * Lets scripts make HTTP requests through an object that is a thin layer over a native one.
 * construct makes an XMLHttpRequestData node and a script object whose private data holds it; the
 * accessors and functions that need the node find it again through requestOf and pass the work to
 * it or to its getRequest(). On an object without such a node they answer with a neutral value (0,
 * an empty string, null or undefined) and do not raise an error. C++ exceptions caught on the way
 * are turned into script exceptions. init ties the callbacks to their script names.
 */
#include "com/tessarine/service/js/core/JSXMLHttpRequest.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/XMLHttpRequestData.h"
#include "com/tessarine/service/js/engine/TypedArrays.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Data;
using com::tessarine::core::SPData;
using utils::JSUtilities;

namespace {

const JSPropertyAttributes none = kJSPropertyAttributeNone;

// The cast gives an empty pointer for an object without a native node and for a node of another
// kind, as when a script applies one of these functions to a different Node object. Callers
// therefore test the result before they use it.
SPXMLHttpRequestData requestOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<XMLHttpRequestData>(JSNode::getNativeNode(ctx, object));
}

// The engine may pass no place for an exception, so the pointer is tested first. What the script
// catches is a plain string, not an Error object.
void raise(JSContextRef ctx, JSValueRef* exception, const std::string& text) {
    if (exception != nullptr) {
        *exception = JSUtilities::makeJSString(ctx, text);
    }
}

// A number kept by the engine as a script number, truncated toward zero into the 32-bit range.
int32 truncatedInt32(double number) {
    // NaN compares false with both limits below and would reach the cast, whose result is
    // undefined for it.
    if (std::isnan(number)) {
        return 0;
    }
    const double truncated = std::trunc(number);
    // The limits are tested before the cast because converting a double outside the int32 range is
    // undefined behaviour. So 1500.9 gives 1500, -0.5 gives 0, and 3e9 or Infinity gives
    // 2147483647.
    if (truncated <= std::numeric_limits<int32>::min()) {
        return std::numeric_limits<int32>::min();
    }
    if (truncated >= std::numeric_limits<int32>::max()) {
        return std::numeric_limits<int32>::max();
    }
    return static_cast<int32>(truncated);
}

// The body of send: a string's UTF-8 bytes, an ArrayBuffer's or view's bytes, else none.
SPData bodyOf(JSContextRef ctx, size_t count, const JSValueRef arguments[]) {
    if (count == 0) {
        return SPData();
    }
    const JSValueRef value = arguments[0];
    if (JSValueIsString(ctx, value)) {
        const std::string text = JSUtilities::valueToString(ctx, value);
        // An empty string counts as no body, just like a call without arguments.
        return text.empty() ? SPData() : Data::New(text);
    }
    if (engine::JSValueIsArrayBufferOrView(ctx, value)) {
        uint32 length = 0;
        void* bytes = nullptr;
        const JSObjectRef object = JSValueToObject(ctx, value, nullptr);
        if (object != nullptr && engine::JSObjectGetArrayBufferBytes(ctx, object, &length, &bytes) && length > 0) {
            // The explicit length keeps zero bytes inside the buffer, which a plain C string would
            // end at. The bytes are copied into the new string, so a script that writes to its
            // buffer after send does not change the body. A buffer of length 0 falls through to no
            // body.
            return Data::New(std::string(static_cast<const char*>(bytes), length));
        }
    }
    return SPData();
}

JSValueRef arrayBufferOf(JSContextRef ctx, const SPData& data) {
    // No response data is null for the script, which differs from a buffer of length 0.
    if (!data) {
        return JSValueMakeNull(ctx);
    }
    // A copy of its own each time: what a script writes into one buffer shows in no other read of the response.
    const JSObjectRef buffer = engine::JSObjectMakeArrayBufferCopy(ctx, data->getBytes(), data->getLength());
    return buffer != nullptr ? buffer : JSValueMakeNull(ctx);
}

JSValueRef getWithCredentials(const BindingCall& call) {
    return call.makeBoolean(true);
}

JSValueRef getReadyState(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return call.makeNumber(node ? node->getRequest()->getReadyState() : 0);
}

JSValueRef getStatus(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return call.makeNumber(node ? node->getRequest()->getStatus() : 0);
}

JSValueRef getStatusText(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return call.makeString(node ? node->getRequest()->getStatusText() : std::string());
}

// The response text; a text too large for memory is logged and thrown to the script.
JSValueRef responseTextOf(const BindingCall& call, XMLHttpRequestData& node) {
    // The exception must not leave through the callback, so it ends here: it goes to the log and
    // to the script with the same message.
    try {
        return node.getResponseText(call.ctx);
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "XHR response text: %s", failure.what());
        return call.fail(failure.what());
    }
}

JSValueRef getResponseText(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return node ? responseTextOf(call, *node) : call.makeString(std::string());
}

JSValueRef getResponse(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    if (!node) {
        return call.makeNull();
    }
    // The type is looked at only when the response is read, so a script may set it before or after
    // the data arrives. An empty type and "text" both give the text.
    const std::string& type = node->getResponseType();
    if (type.empty() || type == "text") {
        return responseTextOf(call, *node);
    }
    if (type == "arraybuffer") {
        return arrayBufferOf(call.ctx, node->getResponseData());
    }
    // The script exception is set first; the null after it is only the callback's return value. A
    // type such as "json" therefore throws on each read of response, while responseText still
    // works.
    call.fail("Not implemented XHR response type " + type);
    return call.makeNull();
}

JSValueRef getResponseType(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return call.makeString(node ? node->getResponseType() : std::string());
}

void setResponseType(const BindingCall& call) {
    if (const SPXMLHttpRequestData node = requestOf(call.ctx, call.self)) {
        // The text is stored without a check against the known types; an unknown one shows up in
        // getResponse.
        node->setResponseType(call.string(0));
    }
}

JSValueRef getTimeout(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return call.makeNumber(node ? node->getRequest()->getTimeout() : 0);
}

void setTimeout(const BindingCall& call) {
    if (const SPXMLHttpRequestData node = requestOf(call.ctx, call.self)) {
        node->getRequest()->setTimeout(truncatedInt32(call.number(0)));
    }
}

JSValueRef open(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    std::string method;
    std::string url;
    // The checks run from left to right and stop at the first that fails, so a call with two bad
    // arguments reports the method and not the url. Nothing has been opened at that point.
    if (!node || !call.requireString(0, method) || !call.requireString(1, url)) {
        return call.undefined();
    }
    // With fewer than three arguments the request is asynchronous: open("GET", url) runs in the
    // background, open("GET", url, false) does not. A third argument that is passed is converted
    // to a boolean, whatever its type.
    const bool async = call.count < 3 || call.boolean(2);
    const std::string user = call.count >= 4 ? call.string(3) : std::string();
    const std::string password = call.count >= 5 ? call.string(4) : std::string();
    try {
        node->open(method, url, async, user, password);
    } catch (const std::exception& failure) {
        // What the native open throws reaches the script as an exception carrying its message.
        return call.fail(failure.what());
    }
    return call.undefined();
}

JSValueRef send(const BindingCall& call) {
    if (const SPXMLHttpRequestData node = requestOf(call.ctx, call.self)) {
        // bodyOf gives an empty pointer when there is nothing to send, and the node's send is
        // called all the same.
        node->send(bodyOf(call.ctx, call.count, call.args));
    }
    return call.undefined();
}

JSValueRef abort(const BindingCall& call) {
    if (const SPXMLHttpRequestData node = requestOf(call.ctx, call.self)) {
        node->getRequest()->abort();
    }
    return call.undefined();
}

JSValueRef getAllResponseHeaders(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    return call.makeString(node ? node->getRequest()->getAllResponseHeaders() : std::string());
}

JSValueRef getResponseHeader(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    std::string name;
    if (!node || !call.requireString(0, name)) {
        return call.makeNull();
    }
    try {
        return call.makeString(node->getRequest()->getResponseHeader(name));
    } catch (const std::exception& failure) {
        // The failure is raised in the script, and control then goes on to the null below. Null is
        // also the answer for an object without a request or for a bad name argument.
        call.fail(failure.what());
    }
    return call.makeNull();
}

JSValueRef setRequestHeader(const BindingCall& call) {
    const SPXMLHttpRequestData node = requestOf(call.ctx, call.self);
    std::string name;
    std::string value;
    // Both arguments must be strings. A number as the value is refused and not converted, and the
    // header is then not set.
    if (!node || !call.requireString(0, name) || !call.requireString(1, value)) {
        return call.undefined();
    }
    try {
        node->getRequest()->setRequestHeader(name, value);
    } catch (const std::exception& failure) {
        return call.fail(failure.what());
    }
    return call.undefined();
}

// Runs for "new XMLHttpRequest()"; arguments are ignored. On failure it sets the exception and
// returns null, so the script gets either a complete object or a thrown string.
JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t, const JSValueRef[], JSValueRef* exception) {
    try {
        const auto node = std::make_shared<XMLHttpRequestData>();
        JSXMLHttpRequest* binding = JSXMLHttpRequest::JSClass();
        // The private data is a heap-held shared pointer, the form in which requestOf gets it back
        // through JSNode::getNativeNode. The script object thus shares ownership of the node.
        const JSObjectRef object = binding->makeObjectWithPrivate(ctx, new SPWebKitNode(node));
        binding->applyConstants(ctx, object);
        // Comes last, when the script object already holds the node and has its constants.
        node->attach();
        return object;
    } catch (const std::exception& failure) {
        raise(ctx, exception, failure.what());
    }
    return nullptr;
}

} // namespace

// The names stand in the order of their numbers, from UNSENT 0 to DONE 4, so a new name in the
// middle would shift those after it.
JSXMLHttpRequest::JSXMLHttpRequest()
    : JSBindingClass("XMLHttpRequest", {"UNSENT", "OPENED", "HEADERS_RECEIVED", "LOADING", "DONE"}, construct) {
}

// Each table ends with an entry whose name is null, which is how the engine finds its end; new
// entries go before it. The handler properties share one getter and setter because the engine
// passes the property's name to the callback.
void JSXMLHttpRequest::init() {
    static const JSStaticValue values[] = {
        {"withCredentials", bindingGetter<getWithCredentials>, nullptr, none},
        {"readyState", bindingGetter<getReadyState>, nullptr, none},
        {"status", bindingGetter<getStatus>, nullptr, none},
        {"statusText", bindingGetter<getStatusText>, nullptr, none},
        {"response", bindingGetter<getResponse>, nullptr, none},
        {"responseText", bindingGetter<getResponseText>, nullptr, none},
        {"responseXML", bindingGetter<getResponseText>, nullptr, none},
        {"responseType", bindingGetter<getResponseType>, bindingSetter<setResponseType>, none},
        {"timeout", bindingGetter<getTimeout>, bindingSetter<setTimeout>, none},
        {"onreadystatechange", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onprogress", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onloadstart", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onabort", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onerror", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onload", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"ontimeout", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {"onloadend", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, none},
        {nullptr, nullptr, nullptr, 0},
    };
    // Used for the functions only: a script that assigns to "open" or "send" does not replace it.
    const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
    static const JSStaticFunction functions[] = {
        {"open", bindingFunction<open>, readOnly},
        {"send", bindingFunction<send>, readOnly},
        {"abort", bindingFunction<abort>, readOnly},
        {"getAllResponseHeaders", bindingFunction<getAllResponseHeaders>, readOnly},
        {"getResponseHeader", bindingFunction<getResponseHeader>, readOnly},
        {"setRequestHeader", bindingFunction<setRequestHeader>, readOnly},
        {nullptr, nullptr, 0},
    };
    // With the Node class as parent, the objects also have its functions, such as
    // addEventListener, and JSNode's accessors work on them.
    defineClass("XMLHttpRequest", values, functions, nullptr, nullptr, JSNode::JSClass()->getClassRef());
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
