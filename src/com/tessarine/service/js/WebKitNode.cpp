/*
 * Keeps a tree of nodes that back JavaScript wrapper objects: child links, attributes, event
 * listeners, markup in and out, and the rectangle a node lays out against. A parent owns its
 * children through shared pointers, while a child points back with a raw pointer that is cleared
 * on removal. Adding a node to a parent protects its wrapper from garbage collection, and removing
 * it gives that protection up. Events reach script through lists of protected functions, which are
 * copied before the calls because a listener may change them. The end step drops wrapper
 * protection, listeners and children and then runs the destructor callbacks; it is reached from
 * the wrapper's finalization, the context's destruction or the destructor, whichever comes first.
 */
#include "com/tessarine/service/js/WebKitNode.h"

#include <algorithm>
#include <exception>

#include <tinyxml.h>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/XMLTextParser.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTextNode.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/core/JSStyle.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::WebKitNode)

namespace com {
namespace tessarine {
namespace service {
namespace js {

using utils::JSUtilities;

namespace {

const int32 initialLayoutMode = WebKitNode::LAYOUT_ABSOLUTE;
// getInnerHTML and getInnerText treat a node of any other type as text and take only its node
// value.
const int elementNodeType = 1;

// A type missing here is still registered and dispatched; the add and remove methods merely log a
// warning for it.
const char* const supportedEvents[] = {"mousedown",  "mousemove", "mouseup",  "mousecancel", "touchstart",
                                       "touchmove",  "touchend",  "touchcancel", "click",     "dblclick"};

} // namespace

const char* const WebKitNode::hierarchyRequestError = "DOM Exception 3. Hierarchy request error.";

// A new node has no wrapper until setJSObject supplies one, and no parent until appendChild or
// insertBefore links it.
WebKitNode::WebKitNode(const std::string& tagName)
    : context(WebKitContext::getInstance()->getGlobalContext()), jsObject(nullptr), parent(nullptr), tagName(tagName),
      disposed(false), ended(false), layoutEnabled(false), visible(true), layoutMode(initialLayoutMode),
      styleObject(nullptr), clearsWithBackground(false), layoutPending(false), descendantLayoutPending(false) {
    // The context is given a raw pointer to this node, so the destructor has to take it back
    // before the memory goes.
    WebKitContext::getInstance()->addContextDestroyListener(this);
}

WebKitNode::~WebKitNode() {
    // Children still listed (added after an end) must not reach back into this node while it goes.
    for (const SPWebKitNode& child : children) {
        child->parent = nullptr;
    }
    if (!ended) {
        WebKitNode::end(); // a subclass's own end has already gone with its part of the object
    }
    // An ended node that captured a touch afterwards holds it still.
    countCapturedTouches(-static_cast<int64>(capturedTouches.size()));
    WebKitContext::getInstance()->removeContextDestroyListener(this);
}

// Default for nodes without mapped attributes. An override that returns true sends the attribute
// to a property of the wrapper instead of the attributes map, and may leave the property name
// empty when it equals the attribute name.
bool WebKitNode::isAttributeMappedToProperty(const std::string&, std::string&) const {
    return false;
}

// Runs after the parent link is set. From here the tree keeps the wrapper alive, so script can
// drop its own reference to an attached node without losing it.
void WebKitNode::nodeAdded(const SPWebKitNode& newParent) {
    protectJSObject();
    if (newParent) {
        newParent->setNeedsLayout();
        if (laysOutAtOnce()) {
            layoutIfNeeded();
        }
    }
}

// The parent link is already cleared when this runs, which is why the old parent comes in as an
// argument.
void WebKitNode::nodeRemoved(WebKitNode* oldParent) {
    unprotectJSObject();
    // The touches of this subtree will never bubble to the old ancestors again.
    forgetTouchesIn(oldParent);
}

bool WebKitNode::isEventSupported(const std::string& type) {
    return std::find(std::begin(supportedEvents), std::end(supportedEvents), type) != std::end(supportedEvents);
}

void WebKitNode::end() {
    // Set before anything else: the destructor, wrapperFinalized and contextDestroyed test this
    // flag, so once one of them has ended the node the others skip it.
    ended = true;
    unprotectJSObject();
    removeAllEventListeners();
    removeAllChildren();
    resetTouchState();
    // Iterates over a copy, since a callback that registers another one would invalidate the loop
    // over the member. A callback added that way does not run in this pass.
    const std::vector<DestructorCallback> callbacks = destructorCallbacks;
    for (const DestructorCallback& callback : callbacks) {
        // Each callback has its own try block, so one that throws does not keep the rest from
        // running. It also matters because end can run inside the destructor, where an escaping
        // exception would terminate the program.
        try {
            if (callback) {
                callback(this);
            }
        } catch (...) {
            QPLX_LOG_ERROR_MODULE("JS", "Native error in '%s' destructor callback", tagName);
        }
    }
}

// The wrapper is gone after this, so both places that can hold it are emptied and getJSObject
// returns null from then on. Clearing happens after end, because unprotectJSObject puts the object
// back into jsObject.
void WebKitNode::wrapperFinalized() {
    if (!ended) {
        end();
    }
    WebKitContext::getInstance()->removeContextDestroyListener(this);
    disposed = true;
    jsObject = nullptr;
    protectedJSObject.reset();
    // Only the wrapper kept the style object alive; it may be collected in the same sweep.
    styleObject = nullptr;
}

// The context member keeps its old value here; it is the ended flag that stops
// dispatchEventWithObject from making an event with it.
void WebKitNode::contextDestroyed(WebKitContext*) {
    if (!ended) {
        end();
    }
}

bool WebKitNode::isEnded() const {
    return ended;
}

void WebKitNode::addEventListener(const std::string& type, JSContextRef ctx, JSObjectRef function) {
    if (!isEventSupported(type)) {
        QPLX_LOG_WARNING_MODULE("JS", "Not implemented %s addEventListener: %s", tagName, type);
    }
    addTo(eventListeners, type, ctx, function);
}

// Uses a registry of its own, so a function added both here and through addEventListener is called
// twice by the next dispatch.
void WebKitNode::addEventListenerOnce(const std::string& type, JSContextRef ctx, JSObjectRef function) {
    if (!isEventSupported(type)) {
        QPLX_LOG_WARNING_MODULE("JS", "Not implemented %s addEventListener: %s", tagName, type);
    }
    addTo(eventListenersOnce, type, ctx, function);
}

void WebKitNode::removeEventListener(const std::string& type, JSContextRef, JSObjectRef function) {
    if (!isEventSupported(type)) {
        QPLX_LOG_WARNING_MODULE("JS", "Not implemented %s removeEventListener: %s", tagName, type);
    }
    removeFrom(eventListeners, type, function);
}

void WebKitNode::removeEventListenerOnce(const std::string& type, JSContextRef, JSObjectRef function) {
    if (!isEventSupported(type)) {
        QPLX_LOG_WARNING_MODULE("JS", "Not implemented %s removeEventListener: %s", tagName, type);
    }
    removeFrom(eventListenersOnce, type, function);
}

// Clears both listener registries for the type, but a handler set through setEventHandler stays.
void WebKitNode::removeEventListeners(const std::string& type) {
    eventListeners.erase(type);
    eventListenersOnce.erase(type);
}

void WebKitNode::removeEventListenersOnce(const std::string& type) {
    eventListenersOnce.erase(type);
}

void WebKitNode::removeAllEventListeners() {
    eventListeners.clear();
    eventListenersOnce.clear();
    eventHandlers.clear();
}

// Counts the lasting listeners plus one for a handler; once-listeners are left out. Two listeners,
// one once-listener and a handler give 3.
int WebKitNode::getEventListenerCount(const std::string& type) {
    const auto listeners = eventListeners.find(type);
    const int count = listeners != eventListeners.end() ? static_cast<int>(listeners->second.size()) : 0;
    return count + (eventHandlers.count(type) != 0 ? 1 : 0);
}

// There is one handler for each type: a new function replaces the old one, and null removes it.
void WebKitNode::setEventHandler(const std::string& type, JSObjectRef function, JSContextRef ctx) {
    if (function == nullptr) {
        eventHandlers.erase(type);
        return;
    }
    eventHandlers[type] = std::make_shared<JSProtectedObject>(ctx, function);
}

SPJSProtectedObject WebKitNode::getEventHandler(const std::string& type) {
    const auto handler = eventHandlers.find(type);
    return handler != eventHandlers.end() ? handler->second : SPJSProtectedObject();
}

void WebKitNode::dispatchEvent(const std::string& type) {
    dispatchEventWithObject(type, nullptr);
}

void WebKitNode::dispatchEventWithObject(const std::string& type, JSObjectRef event) {
    if (event != nullptr) {
        // A JSObjectRef is accepted wherever a JSValueRef is expected, so the address of the
        // single event serves as an argument array of length 1.
        notifyEventListeners(type, 1, reinterpret_cast<const JSValueRef*>(&event));
        return;
    }
    // An ended node has no listeners, and its context may be gone: no event is made for nobody.
    if (ended || context == nullptr) {
        return;
    }
    // No event was passed in, so a default one is made with this node's wrapper, and the call is
    // repeated with it to take the branch above.
    const JSObjectRef made = core::JSEvent::JSClass()->makeDefaultEvent(context, getJSObject(), type);
    dispatchEventWithObject(type, made);
}

// Calls the lasting listeners first, then the once-listeners, then the handler, each group in the
// order of registration.
void WebKitNode::notifyEventListeners(const std::string& type, size_t argumentCount, const JSValueRef arguments[]) {
    const auto listeners = eventListeners.find(type);
    if (listeners != eventListeners.end()) {
        // The copy shares ownership of the protected functions, so a listener that removes itself
        // or others neither breaks the iteration nor frees a function about to be called.
        // Listeners removed during the dispatch are therefore still called in it.
        const ListenerList copy = listeners->second;
        callListeners(copy, type, argumentCount, arguments);
    }
    const auto once = eventListenersOnce.find(type);
    if (once != eventListenersOnce.end()) {
        const ListenerList copy = once->second;
        callListeners(copy, type, argumentCount, arguments);
        // Dropped as a whole: a once-listener added during this dispatch goes without a call.
        removeEventListenersOnce(type);
    }
    // Looked up only now, so that a handler set by a listener runs in this dispatch.
    const SPJSProtectedObject handler = getEventHandler(type);
    if (handler) {
        callListeners(ListenerList{handler}, type, argumentCount, arguments);
    }
}

// Takes the type from the event object itself and calls only the lasting listeners; once-listeners
// and the handler are not run. The functions get null where callListeners passes the wrapper as
// the this object.
void WebKitNode::dispatchEventObject(JSContextRef ctx, JSObjectRef event) {
    const std::string type = JSUtilities::getPropertyAsString(ctx, event, "type");
    const auto listeners = eventListeners.find(type);
    if (listeners == eventListeners.end()) {
        return;
    }
    const ListenerList copy = listeners->second;
    const JSValueRef argument = event;
    for (const SPJSProtectedObject& listener : copy) {
        if (listener->isAlive()) {
            JSUtilities::CallJSFunction(context, listener->getObject(), nullptr, 1, &argument, "dispatchEvent()");
        }
    }
}

void WebKitNode::addDestructorCallback(const DestructorCallback& callback) {
    destructorCallbacks.push_back(callback);
}

std::string WebKitNode::getId() {
    return getAttribute("id", nullptr);
}

void WebKitNode::setId(const std::string& id) {
    setAttribute("id", id);
}

const std::string& WebKitNode::getTagName() const {
    return tagName;
}

void WebKitNode::setTagName(const std::string& name) {
    tagName = name;
}

WebKitNode* WebKitNode::getParent() {
    return parent;
}

// Does nothing for a node without a parent, which lets appendChild and insertBefore call it for
// new and attached nodes alike.
void WebKitNode::removeFromParent() {
    if (parent != nullptr) {
        parent->removeChild(getSPThis<WebKitNode>());
        parent = nullptr;
    }
}

void WebKitNode::appendChild(const SPWebKitNode& child) {
    if (!child) {
        return;
    }
    // Checked before the child is detached, so a refused call throws with both trees unchanged.
    checkHierarchy(child);
    // A node has one parent at most: appending an attached node moves it, and appending a present
    // child moves it to the end.
    child->removeFromParent();
    children.push_back(child);
    child->parent = this;
    // Comes last because the hook expects the child to be linked already, and laying out may look
    // up through its parent.
    child->nodeAdded(getSPThis<WebKitNode>());
}

// A node that is not a direct child is ignored, and its parent link stays as it is.
void WebKitNode::removeChild(const SPWebKitNode& child) {
    if (!child) {
        return;
    }
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return;
    }
    children.erase(found);
    // The link is cleared before the hook runs, so nodeRemoved sees a detached node.
    child->parent = nullptr;
    child->nodeRemoved(this);
}

void WebKitNode::insertBefore(const SPWebKitNode& child, const SPWebKitNode& reference) {
    if (!child) {
        return;
    }
    checkHierarchy(child);
    child->removeFromParent();
    // Looked up only after the detach, which may have erased an element of this same list. With
    // children A, B, C, inserting C before A first leaves A, B and then gives C, A, B. A null
    // reference means the end of the list.
    const auto position = reference ? std::find(children.begin(), children.end(), reference) : children.end();
    children.insert(position, child);
    child->parent = this;
    child->nodeAdded(getSPThis<WebKitNode>());
}

void WebKitNode::replaceChild(const SPWebKitNode& child, const SPWebKitNode& old) {
    if (!child || !old) {
        return;
    }
    // The new child goes in first, because the old one has to be still listed to mark the place.
    insertBefore(child, old);
    removeChild(old);
}

void WebKitNode::removeAllChildren() {
    // The copy keeps the children alive until their nodeRemoved hooks have returned and lets the
    // hooks touch the list without upsetting this loop.
    const std::list<SPWebKitNode> detached = children;
    for (const SPWebKitNode& child : detached) {
        child->parent = nullptr;
        child->nodeRemoved(this);
    }
    children.clear();
}

const std::list<SPWebKitNode>& WebKitNode::getChildren() const {
    return children;
}

// Searches the direct children before going deeper, and never tests the node it is called on. If a
// grandchild and a direct child share the id, the direct child is returned.
SPWebKitNode WebKitNode::getElementById(const std::string& id) {
    SPWebKitNode match;
    for (const SPWebKitNode& child : children) {
        if (child->getId() == id) {
            match = child; // the last direct child with the id wins
        }
    }
    if (match) {
        return match;
    }
    for (const SPWebKitNode& child : children) {
        const SPWebKitNode deeper = child->getElementById(id);
        if (deeper) {
            return deeper;
        }
    }
    return SPWebKitNode();
}

// Appends matches in document order, each child ahead of its own descendants. The vector is not
// cleared, as the recursion relies on adding to it.
void WebKitNode::getElementsByTagName(const std::string& tag, std::vector<SPWebKitNode>& out) {
    for (const SPWebKitNode& child : children) {
        if (tag == "*" || tag == child->tagName) {
            out.push_back(child);
        }
        child->getElementsByTagName(tag, out);
    }
}

// Direct children come before deeper nodes, so the result can differ from the first entry of
// getElementsByTagName. For a div holding a first p, followed by a second p, this returns the
// second p, while the list starts with the first.
SPWebKitNode WebKitNode::getElementByTagName(const std::string& tag, bool deep) {
    for (const SPWebKitNode& child : children) {
        if (tag == "*" || tag == child->tagName) {
            return child;
        }
    }
    if (deep) {
        for (const SPWebKitNode& child : children) {
            const SPWebKitNode deeper = child->getElementByTagName(tag, true);
            if (deeper) {
                return deeper;
            }
        }
    }
    return SPWebKitNode();
}

// Reads from one of three places: the style object, a wrapper property or the attributes map. The
// found flag is written only for the map, so a caller should give it a value beforehand.
std::string WebKitNode::getAttribute(const std::string& name, bool* found) {
    if (name == "style") {
        return core::JSStyle::JSClass()->getCssText(context, styleObject);
    }
    std::string property;
    if (isAttributeMappedToProperty(name, property)) {
        return JSUtilities::getPropertyAsString(context, getJSObject(),
                                                (property.empty() ? name : property).c_str());
    }
    const auto value = attributes.find(name);
    if (found != nullptr) {
        *found = value != attributes.end();
    }
    return value != attributes.end() ? value->second : std::string();
}

// A style value is applied to the style object and then goes on to the map as well, where
// getInnerHTML and cloneNode read it. A mapped attribute goes to the wrapper property only and
// never enters the map.
void WebKitNode::setAttribute(const std::string& name, const std::string& value) {
    if (name == "style" && styleObject != nullptr) {
        core::JSStyle::JSClass()->setCssText(context, styleObject, value);
    }
    std::string property;
    if (isAttributeMappedToProperty(name, property)) {
        JSUtilities::setPropertyAsString(context, getJSObject(), (property.empty() ? name : property).c_str(), value,
                                         false);
        return;
    }
    attributes[name] = value;
}

void WebKitNode::removeAttribute(const std::string& name) {
    // Setting the empty string first resets a mapped property or the style object, which erasing
    // the map entry alone would not reach.
    setAttribute(name, std::string());
    attributes.erase(name);
}

void WebKitNode::getInnerHTML(std::string& out, int depth) {
    // A negative depth is raised to 0, because converted to size_t it would ask for a huge string.
    const std::string indentation(static_cast<size_t>(std::max(depth, 0)), '\t');
    for (const SPWebKitNode& child : children) {
        if (child->getNodeType() != elementNodeType) {
            out += indentation + child->getNodeValue();
            continue;
        }
        // Writes the children only, not this node's own tag. At depth 0, a div child holding an
        // empty b gives the div tags without a tab and the b tags with one tab, each on its own
        // line.
        out += indentation + "<" + child->tagName;
        for (const auto& attribute : child->attributes) {
            out += " " + attribute.first + "=\"" + attribute.second + "\"";
        }
        out += ">\n";
        child->getInnerHTML(out, depth + 1);
        out += indentation + "</" + child->tagName + ">\n";
    }
}

void WebKitNode::getInnerText(std::string& out) {
    for (const SPWebKitNode& child : children) {
        if (child->getNodeType() == elementNodeType) {
            child->getInnerText(out);
        } else {
            out += child->getNodeValue();
        }
    }
}

void WebKitNode::setInnerHTML(const std::string& text) {
    // The old children go before the new text is parsed, so markup that fails to parse leaves the
    // node empty.
    removeAllChildren();
    if (text.empty()) {
        return;
    }
    // XML allows a single root element, so the text is wrapped in one; its contents may then be
    // several siblings or bare text.
    std::string markup = "<?xml version=\"1.0\" ?> \n<pevrixjs>" + text + "</pevrixjs>";
    static const std::string lineBreak = "<br>";
    static const std::string closedLineBreak = "<br />";
    // An unclosed line break is not well-formed XML, so each is rewritten: "a<br>b" becomes "a<br
    // />b". The search resumes behind the replacement.
    for (size_t at = markup.find(lineBreak); at != std::string::npos; at = markup.find(lineBreak, at)) {
        markup.replace(at, lineBreak.size(), closedLineBreak);
        at += closedLineBreak.size();
    }
    TiXmlDocument document;
    std::string error;
    if (!com::tessarine::core::util::XMLTextParser::parseMarkup(document, markup, error)) {
        QPLX_LOG_ERROR_MODULE("JS", "Error parsing xhtml in setInnerHTML method. Error: %s", error);
        return;
    }
    const TiXmlElement* wrapper = document.FirstChildElement("pevrixjs");
    if (wrapper != nullptr) {
        WebKitContext::getInstance()->createNodesFromXML(*wrapper, getSPThis<WebKitNode>());
    }
}

void WebKitNode::setInnerText(const std::string& text) {
    removeAllChildren();
    if (text.empty()) {
        return;
    }
    const auto textNode = std::make_shared<WebKitTextNode>();
    textNode->setText(text);
    // The wrapper is made before the node is appended, because nodeAdded can only protect a
    // wrapper that exists by then.
    if (context != nullptr) {
        core::JSNode::JSClass()->makeObjectForNode(context, textNode);
    }
    appendChild(textNode);
}

// The copy starts as a new element with the same tag name and no parent. Listeners, handlers and
// destructor callbacks are not carried over.
SPWebKitNode WebKitNode::cloneNode(JSContextRef ctx, bool deep) const {
    const SPWebKitNode clone =
        core::JSNode::getNativeNode(ctx, WebKitContext::getInstance()->createElement(ctx, tagName));
    if (!clone) {
        QPLX_LOG_ERROR_MODULE("JS", "Error in cloneNode method. This object tag = '%s'", tagName);
        return SPWebKitNode();
    }
    for (const auto& attribute : attributes) {
        // Goes through the setter rather than copying the map, so that the clone's own style
        // object and mappings take effect.
        clone->setAttribute(attribute.first, attribute.second);
    }
    if (deep) {
        for (const SPWebKitNode& child : children) {
            const SPWebKitNode copy = child->cloneNode(ctx, true);
            // A child that could not be cloned is left out, and the rest of the copy goes on.
            if (copy) {
                clone->appendChild(copy);
            }
        }
    }
    return clone;
}

void WebKitNode::setAttributes(const TiXmlElement& element) {
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        setAttribute(attribute->Name(), attribute->Value());
    }
}

int WebKitNode::getNodeType() {
    return elementNodeType;
}

std::string WebKitNode::getNodeValue() {
    return std::string();
}

// Finds the rectangle of the nearest ancestor with layout enabled, passing over those without. If
// there is none, it is the screen in viewport units: 1920 by 1080 at a scale of 2 gives 960 by
// 540.
com::tessarine::core::Rectangle WebKitNode::getParentRect() const {
    if (parent != nullptr) {
        return parent->layoutEnabled ? parent->rect : parent->getParentRect();
    }
    const WebKitContext* scene = WebKitContext::getInstance();
    const com::tessarine::core::Dimension2D size = scene->getScreenSize();
    const float32 scale = scene->getViewportScale();
    return com::tessarine::core::Rectangle(0.0f, 0.0f, size.width / scale, size.height / scale);
}

// A node with layout disabled has no rectangle of its own to offer and reports the one it would be
// laid out against.
com::tessarine::core::Rectangle WebKitNode::getLayoutRect() const {
    const WebKitNode& node = laidOut();
    return node.layoutEnabled ? node.rect : node.getParentRect();
}

void WebKitNode::setLayoutEnabled(bool enabled) {
    layoutEnabled = enabled;
}

bool WebKitNode::isLayoutEnabled() const {
    return layoutEnabled;
}

void WebKitNode::setJSObject(JSObjectRef object) {
    jsObject = object;
    if (protectedJSObject) {
        // The old protection has to go first, since protectJSObject returns at once while one is
        // held. An unprotected node stays unprotected with its new object.
        protectedJSObject.reset();
        protectJSObject();
    }
}

// The wrapper is held in one place at a time: protected in protectedJSObject, or as a plain
// reference in jsObject that does not keep it alive. Calling this again, or without a wrapper,
// changes nothing.
void WebKitNode::protectJSObject() {
    if (protectedJSObject || jsObject == nullptr) {
        return;
    }
    protectedJSObject = std::make_shared<JSProtectedObject>(WebKitContext::getInstance()->getGlobalContext(), jsObject);
    jsObject = nullptr;
}

void WebKitNode::unprotectJSObject() {
    if (protectedJSObject) {
        // Read out before the reset, which discards the holder it comes from.
        jsObject = protectedJSObject->getObject();
        protectedJSObject.reset();
    }
}

JSObjectRef WebKitNode::getJSObject() const {
    return protectedJSObject ? protectedJSObject->getObject() : jsObject;
}

bool WebKitNode::isSelfOrAncestor(const WebKitNode* node) const {
    for (const WebKitNode* current = this; current != nullptr; current = current->parent) {
        if (current == node) {
            return true;
        }
    }
    return false;
}

// Refuses a child that is this node or one of its ancestors, since linking it would close a loop
// that the recursive searches never leave.
void WebKitNode::checkHierarchy(const SPWebKitNode& child) const {
    // A node without children is nobody's ancestor: a page built by appending new nodes, however deep it nests,
    // is not walked up for each of them.
    const bool refused = child && (child->children.empty() ? child.get() == this : isSelfOrAncestor(child.get()));
    if (refused) {
        throw com::tessarine::core::IllegalArgumentException(hierarchyRequestError);
    }
}

void WebKitNode::callListeners(const ListenerList& listeners, const std::string& type, size_t argumentCount,
                               const JSValueRef arguments[]) {
    for (const SPJSProtectedObject& listener : listeners) {
        // Tested right before each call, because an earlier listener in the same list may have
        // changed what is still alive.
        if (listener->isAlive()) {
            JSUtilities::CallJSFunction(context, listener->getObject(), getJSObject(), argumentCount, arguments, type);
        }
    }
}

// A function is kept once for each type in a registry, compared by object identity; adding it
// again keeps its first position.
void WebKitNode::addTo(std::map<std::string, ListenerList>& registry, const std::string& type, JSContextRef ctx,
                       JSObjectRef function) {
    ListenerList& listeners = registry[type];
    const bool known = std::any_of(listeners.begin(), listeners.end(), [function](const SPJSProtectedObject& listener) {
        return listener->getObject() == function;
    });
    if (!known) {
        listeners.push_back(std::make_shared<JSProtectedObject>(ctx, function));
    }
}

void WebKitNode::removeFrom(std::map<std::string, ListenerList>& registry, const std::string& type,
                            JSObjectRef function) {
    const auto listeners = registry.find(type);
    if (listeners == registry.end()) {
        return;
    }
    ListenerList& list = listeners->second;
    // remove_if only moves the kept listeners forward, and erase then cuts the tail. The list may
    // end up empty but stays in the map, where it counts as 0 listeners.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [function](const SPJSProtectedObject& listener) { return listener->getObject() == function; }),
               list.end());
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
