/*
 * Binds the script-side document to a DocumentNode in the window's node tree. The class is defined
 * by init with the Node class as its parent, so a wrapper's native node can be read back through
 * JSNode::getNativeNode. exportConstructor then makes the node and its wrapper; making the wrapper
 * runs initialize, which fills in location, head and body. The remaining functions answer script
 * calls by looking nodes up or by asking the other binding classes for new wrappers. init has to
 * run before exportConstructor, which makes an object of the class.
 */
#include "com/tessarine/service/js/core/JSDocument.h"

#include <memory>
#include <string>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/core/BindingCall.h"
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

// Empty when the object has no native node or its node is of another kind, so callers must test
// the result.
std::shared_ptr<DocumentNode> documentOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<DocumentNode>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getDocumentElement(const BindingCall& call) {
    return call.self;
}

JSValueRef getReadyState(const BindingCall& call) {
    const auto document = documentOf(call.ctx, call.self);
    // The state serves as an index into the names below, so DocumentNode's states must keep that
    // order: 1 reads as "interactive", and a value outside 0 to 2 reads as an empty string. An
    // object without a document node reads as still loading.
    const int32 state = document ? document->getReadyState() : DocumentNode::readyStateLoading;
    const char* const names[] = {"loading", "interactive", "complete"};
    return call.makeString(state >= 0 && state < 3 ? names[state] : "");
}

JSValueRef getReferrer(const BindingCall& call) {
    return call.makeString(JSDocument::referrer);
}

JSValueRef createElement(const BindingCall& call) {
    if (call.count == 0) {
        return call.makeNull();
    }
    // Lower-casing lets "Image" and "IMAGE" both reach the "image" case, so the names compared
    // below must be written in lower case. The context is asked first, and each later case is
    // tried only while there is no element yet.
    const std::string name = JSUtilities::toLowerCase(call.string(0));
    JSObjectRef element = WebKitContext::getInstance()->createElement(call.ctx, name);
    if (element == nullptr && name == "mouseevent") {
        element = JSEvent::JSClass()->makeObject(call.ctx);
    }
    if (element == nullptr && name == "image") {
        element = JSImage::JSClass()->makeObject(call.ctx);
    }
    if (element == nullptr && name == "screencanvas") {
        element = JSCanvas::JSClass()->createScreenCanvas(call.ctx);
        // This case also changes the scene renderer's mode, an effect beyond the returned element.
        // With no renderer the mode change is skipped and the element is still returned.
        const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
        if (renderer) {
            renderer->setScreenCanvasMode(true);
        }
    }
    if (element == nullptr) {
        QPLX_LOG_WARNING_MODULE("JS", "Not implemented createElement: %s", name);
        return call.makeNull();
    }
    return element;
}

JSValueRef createEvent(const BindingCall& call) {
    if (call.count == 0) {
        return call.makeNull();
    }
    const std::string name = call.string(0);
    // The comparison is case-sensitive, unlike that of createElement: "mouseevent" ends in the
    // warning.
    if (name == "MouseEvent" || name == "Event") {
        return JSEvent::JSClass()->makeObject(call.ctx);
    }
    QPLX_LOG_WARNING_MODULE("JS", "Not implemented createEvent: %s", name);
    return nullptr;
}

JSValueRef getElementById(const BindingCall& call) {
    const SPWebKitNode document = JSNode::getNativeNode(call.ctx, call.self);
    if (call.count == 0 || !document) {
        return call.makeNull();
    }
    std::string id = call.string(0);
    // Scripts may pass a selector-like id. Only one mark is dropped, so "#menu" looks for "menu"
    // and "##menu" for "#menu"; the empty test must come before the first character is read.
    if (!id.empty() && id[0] == '#') {
        id.erase(0, 1);
    }
    const SPWebKitNode found = document->getElementById(id);
    if (found) {
        // A node that exists but has no wrapper answers null without the warning, which is kept
        // for ids that match nothing.
        return found->getJSObject() != nullptr ? static_cast<JSValueRef>(found->getJSObject()) : call.makeNull();
    }
    QPLX_LOG_WARNING_MODULE("JS", " Not found getElementById: %s", id);
    return call.makeNull();
}

// createDocumentFragment and createComment: a detached plain node of the tag, whatever the arguments.
template <const char* tag> JSValueRef createDetachedNode(const BindingCall& call) {
    return JSNode::JSClass()->makeObjectForTag(call.ctx, tag);
}

// createTextNode: an empty detached text node; the text given is not used.
JSValueRef createTextNode(const BindingCall& call) {
    return JSNode::JSClass()->makeObjectForNode(call.ctx, std::make_shared<WebKitTextNode>());
}

// Named arrays, because a template argument of pointer type cannot be a string literal.
const char fragmentTag[] = "DocumentFragment";
const char commentTag[] = "comment";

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
    // Both wrappers are made before their nodes are appended, so the tree can keep them from the
    // start; exportConstructor appends first and therefore has to call protectJSObject itself. The
    // heap-allocated shared pointer gives the wrapper its own share of the body node.
    const JSObjectRef bodyObject = JSBody::JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(body));
    const JSObjectRef headObject = JSNode::JSClass()->makeObjectForNode(ctx, head);
    document->appendChild(head);
    document->appendChild(body);
    // The last argument makes the property read-only, so scripts cannot swap the body or head for
    // another object; location above stays writable.
    JSUtilities::setPropertyAsObject(ctx, object, "body", bodyObject, true);
    JSUtilities::setPropertyAsObject(ctx, object, "head", headObject, true);
}

// The Node class's finalizer releases the document's node.
void finalize(JSObjectRef) {
}

} // namespace

const char* const JSDocument::referrer = "http://localhost/";

void JSDocument::init() {
    // Both tables end in an empty row, which is how JavaScriptCore finds their end, so new entries
    // go above it.
    static const JSStaticValue values[] = {
        {"documentElement", bindingGetter<getDocumentElement>, nullptr, readOnly},
        {"readyState", bindingGetter<getReadyState>, nullptr, readOnly},
        {"referrer", bindingGetter<getReferrer>, nullptr, readOnly},
        {"onreadystatechange", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, readOnly},
        {"onload", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, readOnly},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"createElement", bindingFunction<createElement>, readOnly},
        {"createEvent", bindingFunction<createEvent>, readOnly},
        {"getElementById", bindingFunction<getElementById>, readOnly},
        {"createDocumentFragment", bindingFunction<createDetachedNode<fragmentTag>>, readOnly},
        {"createComment", bindingFunction<createDetachedNode<commentTag>>, readOnly},
        {"createTextNode", bindingFunction<createTextNode>, readOnly},
        {nullptr, nullptr, 0},
    };
    // Takes the Node class as parent, so that class must be defined before this one.
    defineClass("Document", values, functions, initialize, finalize, JSNode::JSClass()->getClassRef());
}

void JSDocument::exportConstructor(JSContextRef ctx) {
    const JSObjectRef global = JSContextGetGlobalObject(ctx);
    const SPWebKitNode window = JSWindow::getWindowNode(ctx, global);
    if (!window) {
        QPLX_LOG_ERROR_MODULE("JS", "No window to make the document in");
        return;
    }
    const SPWebKitNode document = std::make_shared<DocumentNode>();
    // Appended before the wrapper exists, so when makeObjectWithPrivate runs initialize, head and
    // body join a document that is already under the window.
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
    // Stored before the dispatch, so a listener that reads readyState sees the new value: with
    // state 2 it gets "complete". The range is not checked here.
    document->setReadyState(state);
    document->dispatchEvent("readystatechange");
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
