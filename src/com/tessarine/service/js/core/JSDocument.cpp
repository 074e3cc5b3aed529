#include "com/tessarine/service/js/core/JSDocument.h"

#include <memory>
#include <string>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/core/DocumentNode.h"
#include "com/tessarine/service/js/core/JSBody.h"
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/core/JSImage.h"
#include "com/tessarine/service/js/core/JSLocation.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSWindow.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;

std::shared_ptr<DocumentNode> documentOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<DocumentNode>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getDocumentElement(JSContextRef, JSObjectRef object, JSStringRef, JSValueRef*) {
    return object;
}

JSValueRef getReadyState(JSContextRef ctx, JSObjectRef object, JSStringRef, JSValueRef*) {
    const auto document = documentOf(ctx, object);
    const int32 state = document ? document->getReadyState() : DocumentNode::readyStateLoading;
    const char* const names[] = {"loading", "interactive", "complete"};
    return JSUtilities::makeJSString(ctx, state >= 0 && state < 3 ? names[state] : "");
}

JSValueRef getReferrer(JSContextRef ctx, JSObjectRef, JSStringRef, JSValueRef*) {
    return JSUtilities::makeJSString(ctx, JSDocument::referrer);
}

#define QPLX_DOCUMENT_FUNCTION(name)                                                                                   \
    JSValueRef name(JSContextRef ctx, JSObjectRef, JSObjectRef thisObject, size_t argumentCount,                       \
                    const JSValueRef arguments[], JSValueRef* exception)

QPLX_DOCUMENT_FUNCTION(createElement) {
    (void)thisObject;
    (void)exception;
    if (argumentCount == 0) {
        return JSValueMakeNull(ctx);
    }
    const std::string name = JSUtilities::toLowerCase(JSUtilities::valueToString(ctx, arguments[0]));
    JSObjectRef element = WebKitContext::getInstance()->createElement(ctx, name);
    if (element == nullptr && name == "mouseevent") {
        element = JSEvent::JSClass()->makeObject(ctx);
    }
    if (element == nullptr && name == "image") {
        element = JSImage::JSClass()->makeObject(ctx);
    }
    if (element == nullptr && name == "screencanvas") {
        element = JSCanvas::JSClass()->createScreenCanvas(ctx);
        const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
        if (renderer) {
            renderer->setScreenCanvasMode(true);
        }
    }
    if (element == nullptr) {
        QPLX_LOG_WARNING_MODULE("JS", "Not implemented createElement: %s", name);
        return JSValueMakeNull(ctx);
    }
    return element;
}

QPLX_DOCUMENT_FUNCTION(createEvent) {
    (void)thisObject;
    (void)exception;
    if (argumentCount == 0) {
        return JSValueMakeNull(ctx);
    }
    const std::string name = JSUtilities::valueToString(ctx, arguments[0]);
    if (name == "MouseEvent" || name == "Event") {
        return JSEvent::JSClass()->makeObject(ctx);
    }
    QPLX_LOG_WARNING_MODULE("JS", "Not implemented createEvent: %s", name);
    return JSValueMakeUndefined(ctx);
}

QPLX_DOCUMENT_FUNCTION(getElementById) {
    (void)exception;
    const SPWebKitNode document = JSNode::getNativeNode(ctx, thisObject);
    if (argumentCount == 0 || !document) {
        return JSValueMakeNull(ctx);
    }
    std::string id = JSUtilities::valueToString(ctx, arguments[0]);
    if (!id.empty() && id[0] == '#') {
        id.erase(0, 1);
    }
    const SPWebKitNode found = document->getElementById(id);
    if (found) {
        return found->getJSObject() != nullptr ? static_cast<JSValueRef>(found->getJSObject()) : JSValueMakeNull(ctx);
    }
    QPLX_LOG_WARNING_MODULE("JS", " Not found getElementById: %s", id);
    return JSValueMakeNull(ctx);
}

// createDocumentFragment and createComment: a detached plain node of the tag, whatever the arguments.
template <const char* tag> QPLX_DOCUMENT_FUNCTION(createDetachedNode) {
    (void)thisObject;
    (void)argumentCount;
    (void)arguments;
    (void)exception;
    return JSNode::JSClass()->makeObjectForTag(ctx, tag);
}

// createTextNode: an empty detached text node; the text given is not used.
QPLX_DOCUMENT_FUNCTION(createTextNode) {
    (void)thisObject;
    (void)argumentCount;
    (void)arguments;
    (void)exception;
    return JSNode::JSClass()->makeObjectForNode(ctx, std::make_shared<WebKitTextNode>());
}

const char fragmentTag[] = "DocumentFragment";
const char commentTag[] = "comment";

#undef QPLX_DOCUMENT_FUNCTION

// Gives the new document its head and body; the Node class's callback has recorded the wrapper.
void initialize(JSContextRef ctx, JSObjectRef object) {
    const SPWebKitNode document = JSNode::getNativeNode(ctx, object);
    if (!document) {
        return;
    }
    JSUtilities::setPropertyAsObject(ctx, object, "location", JSLocation::JSClass()->makeObject(ctx), false);
    const SPWebKitNode body = std::make_shared<WebKitNode>("body");
    body->setLayoutEnabled(true);
    // A page's background colour is on its body: it paints the whole screen, so the renderer need not clear it.
    body->setClearsWithBackground(true);
    const SPWebKitNode head = std::make_shared<WebKitNode>("head");
    const JSObjectRef bodyObject = JSBody::JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(body));
    const JSObjectRef headObject = JSNode::JSClass()->makeObjectForNode(ctx, head);
    document->appendChild(head);
    document->appendChild(body);
    JSUtilities::setPropertyAsObject(ctx, object, "body", bodyObject, true);
    JSUtilities::setPropertyAsObject(ctx, object, "head", headObject, true);
}

// The Node class's finalizer releases the document's node.
void finalize(JSObjectRef) {
}

} // namespace

const char* const JSDocument::referrer = "http://localhost/";

JSDocument* JSDocument::sharedInstance = nullptr;

JSDocument::JSDocument() = default;

JSDocument* JSDocument::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSDocument::init() {
    static const JSStaticValue values[] = {
        {"documentElement", getDocumentElement, nullptr, readOnly},
        {"readyState", getReadyState, nullptr, readOnly},
        {"referrer", getReferrer, nullptr, readOnly},
        {"onreadystatechange", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, readOnly},
        {"onload", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, readOnly},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"createElement", createElement, readOnly},
        {"createEvent", createEvent, readOnly},
        {"getElementById", getElementById, readOnly},
        {"createDocumentFragment", createDetachedNode<fragmentTag>, readOnly},
        {"createComment", createDetachedNode<commentTag>, readOnly},
        {"createTextNode", createTextNode, readOnly},
        {nullptr, nullptr, 0},
    };
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "Document";
    definition.parentClass = JSNode::JSClass()->getClassRef();
    definition.staticValues = values;
    definition.staticFunctions = functions;
    definition.initialize = initialize;
    definition.finalize = finalize;
    classRef = createClass(definition);
}

void JSDocument::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

void JSDocument::exportConstructor(JSContextRef ctx) {
    const JSObjectRef global = JSContextGetGlobalObject(ctx);
    const SPWebKitNode window = JSWindow::getWindowNode(ctx, global);
    if (!window) {
        QPLX_LOG_ERROR_MODULE("JS", "No window to make the document in");
        return;
    }
    const SPWebKitNode document = std::make_shared<DocumentNode>();
    window->appendChild(document);
    const JSObjectRef object = makeObjectWithPrivate(ctx, new SPWebKitNode(document));
    // A node in the tree keeps its wrapper; this one was appended before it had one.
    document->protectJSObject();
    JSUtilities::setPropertyAsObject(ctx, global, "document", object, false);
    JSUtilities::setPropertyAsObject(ctx, object, "parentWindow", global, false);
}

void JSDocument::setReadyState(const SPWebKitNode& node, int32 state) {
    const auto document = std::dynamic_pointer_cast<DocumentNode>(node);
    if (!document) {
        return;
    }
    document->setReadyState(state);
    document->dispatchEvent("readystatechange");
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
