/*
 * Exposes the node tree to scripts. Each wrapper holds a heap-allocated shared pointer to its
 * WebKitNode as private data, and initialize gives the node its wrapper and style object in
 * return. The callbacks unwrap the node with getNativeNode, act on it and hand related nodes back
 * through wrapperOf; without a node they give a neutral answer or do nothing. Insertions and
 * replacements run inside changeTree, which turns native exceptions into script ones. Listener and
 * handler logic takes the node as a parameter, so that the public static methods can offer it for
 * a node that the caller chooses.
 */
#include "com/tessarine/service/js/core/JSNode.h"

#include <exception>
#include <iterator>
#include <vector>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/JSStyle.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using utils::JSUtilities;

namespace {

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
// The length of "on" in an on<type> property's name.
const size_t handlerPrefixLength = 2;

SPWebKitNode nodeOf(JSContextRef ctx, JSObjectRef object) {
    return JSNode::getNativeNode(ctx, object);
}

JSValueRef wrapperOf(JSContextRef ctx, const SPWebKitNode& node) {
    // The object comes from the node itself, so no second wrapper is made here; an empty pointer
    // or a node without an object reads as null in the script.
    const JSObjectRef wrapper = node ? node->getJSObject() : nullptr;
    return wrapper != nullptr ? static_cast<JSValueRef>(wrapper) : JSValueMakeNull(ctx);
}

std::string argumentText(JSContextRef ctx, size_t count, const JSValueRef arguments[], size_t index) {
    // A missing argument gives an empty text, whereas an explicit undefined is converted like any
    // other value.
    return index < count ? JSUtilities::valueToString(ctx, arguments[index]) : std::string();
}

void raise(JSContextRef ctx, JSValueRef* exception, const std::string& text) {
    // A caller may pass no exception slot, in which case the text is dropped. What the script
    // catches is a plain string, not an Error object.
    if (exception != nullptr) {
        *exception = JSUtilities::makeJSString(ctx, text);
    }
}

// item(index) of the node arrays: the element at the index, undefined past the end, null without an argument.
JSValueRef arrayItem(const BindingCall& call) {
    if (call.count == 0 || call.self == nullptr) {
        return call.makeNull();
    }
    const double index = call.number(0);
    JSValueRef exception = nullptr;
    // Going through int64 gives negative indexes a defined wrap: -1 becomes 4294967295, far past
    // the end of a usual node array, so the answer is undefined. An index of 1.9 is cut to 1.
    const JSValueRef element =
        JSObjectGetPropertyAtIndex(call.ctx, call.self, static_cast<unsigned>(static_cast<int64>(index)), &exception);
    return exception != nullptr ? call.makeNull() : element;
}

// The result is a snapshot in a new array. Later tree changes do not show in it, and two reads of
// childNodes give two different arrays.
template <typename Nodes> JSValueRef makeNodeArray(JSContextRef ctx, const Nodes& nodes) {
    std::vector<JSValueRef> wrappers;
    for (const SPWebKitNode& node : nodes) {
        wrappers.push_back(wrapperOf(ctx, node));
    }
    const JSObjectRef array = JSUtilities::createJSArrayFromVector(ctx, wrappers);
    if (array == nullptr) {
        return JSValueMakeNull(ctx);
    }
    // The string is created here and so must be released here; the engine keeps its own hold on
    // what the property and the function need.
    const JSStringRef name = JSStringCreateWithUTF8CString("item");
    JSObjectSetProperty(ctx, array, name, JSObjectMakeFunctionWithCallback(ctx, name, bindingFunction<arrayItem>),
                        readOnly, nullptr);
    JSStringRelease(name);
    return array;
}

// The neighbour of node in its parent's children: step -1 the one before, +1 the one after.
SPWebKitNode sibling(const SPWebKitNode& node, int step) {
    // The list is searched from its start, so a step costs time in proportion to the node's
    // position. For children a, b, c, step -1 from b gives a, and step +1 from c gives an empty
    // pointer.
    WebKitNode* parent = node ? node->getParent() : nullptr;
    if (parent == nullptr) {
        return SPWebKitNode();
    }
    const std::list<SPWebKitNode>& children = parent->getChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (*it != node) {
            continue;
        }
        if (step < 0) {
            // The test for the first child has to come before std::prev, because stepping back
            // from begin() is undefined.
            return it == children.begin() ? SPWebKitNode() : *std::prev(it);
        }
        const auto next = std::next(it);
        return next == children.end() ? SPWebKitNode() : *next;
    }
    // Reached when the parent's list does not contain the node; the script then sees null, as at
    // either end.
    return SPWebKitNode();
}

JSValueRef getId(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    return call.makeString(node ? node->getId() : std::string());
}

void setId(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (node) {
        node->setId(call.string(0));
    }
}

JSValueRef getParentNode(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    WebKitNode* parent = node ? node->getParent() : nullptr;
    // getParent gives a plain pointer, which wrapperOf cannot take, so its null handling is
    // repeated here.
    return parent != nullptr && parent->getJSObject() != nullptr ? static_cast<JSValueRef>(parent->getJSObject())
                                                                 : call.makeNull();
}

JSValueRef getTagNameValue(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    return call.makeString(node ? node->getTagName() : std::string());
}

JSValueRef getOwnerDocument(const BindingCall& call) {
    // The document is taken from the script context and not from the node, so a detached node
    // answers too.
    return wrapperOf(call.ctx, WebKitContext::getInstance()->getDocument());
}

JSValueRef getFirstChild(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // The emptiness test guards front(), which is undefined on an empty list.
    return node && !node->getChildren().empty() ? wrapperOf(call.ctx, node->getChildren().front()) : call.makeNull();
}

JSValueRef getLastChild(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    return node && !node->getChildren().empty() ? wrapperOf(call.ctx, node->getChildren().back()) : call.makeNull();
}

JSValueRef getNextSibling(const BindingCall& call) {
    return wrapperOf(call.ctx, sibling(nodeOf(call.ctx, call.self), 1));
}

JSValueRef getPrevSibling(const BindingCall& call) {
    return wrapperOf(call.ctx, sibling(nodeOf(call.ctx, call.self), -1));
}

JSValueRef getChildNodes(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // Both "childNodes" and "children" are served by this getter, so neither filters by node type.
    // The conditional yields a copy of the list, and the wrapping works on that copy.
    return makeNodeArray(call.ctx, node ? node->getChildren() : std::list<SPWebKitNode>());
}

JSValueRef getClassName(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    return call.makeString(node ? node->getAttribute("class", nullptr) : std::string());
}

void setClassName(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (node) {
        // The class name has no storage of its own: it is written and read as the "class"
        // attribute, so className and getAttribute("class") draw on the same value.
        node->setAttribute("class", call.string(0));
    }
}

JSValueRef getNodeType(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // Without a node the answer is 1, the DOM's number for an element.
    return call.makeNumber(node ? node->getNodeType() : 1);
}

JSValueRef getNodeValue(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // Elements have no value in the DOM, so they read as null rather than as an empty text.
    if (!node || node->getNodeType() == 1) {
        return call.makeNull();
    }
    return call.makeString(node->getNodeValue());
}

JSValueRef getInnerHTML(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    std::string markup;
    // Reserving saves the first few reallocations while the markup grows; it sets no limit on the
    // length.
    markup.reserve(255);
    if (node) {
        node->getInnerHTML(markup, 0);
    }
    return call.makeString(markup);
}

void setInnerHTML(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (node) {
        node->setInnerHTML(call.string(0));
    }
}

// Serves "innerText" and "textContent" alike, so the two cannot differ.
JSValueRef getInnerText(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    std::string text;
    if (node) {
        node->getInnerText(text);
    }
    return call.makeString(text);
}

void setInnerText(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (node) {
        node->setInnerText(call.string(0));
    }
}

// The layout rectangle's values: which one each property reads.
enum class RectPart { x, y, width, height, zero };

template <RectPart part> JSValueRef getRectPart(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // The zero case must leave before the lookup below: its enumerator is 4, one past the last of
    // the four entries.
    if (!node || part == RectPart::zero) {
        return call.makeNumber(0.0);
    }
    const com::tessarine::core::Rectangle rect = node->getLayoutRect();
    // The order has to match the enumerators of RectPart, which serve as indexes: width is 2 and
    // picks rect.size.width. A new part needs its place in both.
    const float32 values[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    return call.makeNumber(values[static_cast<int>(part)]);
}

// What addEventListener and addEventListenerOnce share: the listener, or the function of its handleEvent.
JSObjectRef listenerFunction(JSContextRef ctx, const std::string& type, JSValueRef value, JSValueRef* exception) {
    // The exception slot is written without a test in this function, so callers must pass a valid
    // one. A null result means that it has been set.
    if (!JSValueIsObject(ctx, value)) {
        *exception = JSNode::notAFunction(ctx, type);
        return nullptr;
    }
    JSObjectRef object = JSValueToObject(ctx, value, nullptr);
    if (!JSObjectIsFunction(ctx, object)) {
        // The handleEvent function is looked up once, at registration, and it is this function
        // that gets registered. Replacing the object's handleEvent afterwards does not change the
        // listener.
        const JSValueRef handleEvent = JSUtilities::getPropertyAsValue(ctx, object, "handleEvent");
        object = handleEvent != nullptr && JSValueIsObject(ctx, handleEvent) ? JSValueToObject(ctx, handleEvent, nullptr)
                                                                               : nullptr;
        if (object == nullptr || !JSObjectIsFunction(ctx, object)) {
            *exception = JSNode::notAFunction(ctx, type);
            return nullptr;
        }
    }
    return object;
}

template <bool once> JSValueRef addListener(const BindingCall& call, const SPWebKitNode& node) {
    // A missing, undefined or null listener is ignored without an error. Other values that are
    // neither a function nor an object with a handleEvent function, such as 5, raise the text of
    // notAFunction.
    if (!node || call.count < 2 || JSValueIsUndefined(call.ctx, call.args[1]) ||
        JSValueIsNull(call.ctx, call.args[1])) {
        return call.undefined();
    }
    const std::string type = call.string(0);
    const JSObjectRef function = listenerFunction(call.ctx, type, call.args[1], call.exception);
    // With no function the exception is already set, so there is nothing left to do but return.
    if (function != nullptr) {
        if (once) {
            node->addEventListenerOnce(type, call.ctx, function);
        } else {
            node->addEventListener(type, call.ctx, function);
        }
    }
    return call.undefined();
}

template <bool once> JSValueRef removeListener(const BindingCall& call, const SPWebKitNode& node) {
    if (!node || call.count < 2) {
        return call.undefined();
    }
    const std::string type = call.string(0);
    // A value that is no object becomes a null function, and the node decides what that means.
    // Unlike in addListener, nothing is raised here.
    const JSObjectRef function =
        JSValueIsObject(call.ctx, call.args[1]) ? JSValueToObject(call.ctx, call.args[1], nullptr) : nullptr;
    // One-time listeners are removed through a call of their own, so the script must use the
    // remove function that matches the add function.
    if (once) {
        node->removeEventListenerOnce(type, call.ctx, function);
    } else {
        node->removeEventListener(type, call.ctx, function);
    }
    return call.undefined();
}

JSValueRef addEventListener(const BindingCall& call) {
    return addListener<false>(call, nodeOf(call.ctx, call.self));
}

JSValueRef addEventListenerOnce(const BindingCall& call) {
    return addListener<true>(call, nodeOf(call.ctx, call.self));
}

JSValueRef removeEventListener(const BindingCall& call) {
    return removeListener<false>(call, nodeOf(call.ctx, call.self));
}

JSValueRef removeEventListenerOnce(const BindingCall& call) {
    return removeListener<true>(call, nodeOf(call.ctx, call.self));
}

JSValueRef notifyEventListeners(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (node && call.count > 0) {
        // The first argument names the event and the rest go to the listeners: ("ready", 1, 2)
        // passes on a count of 2, starting at the 1. The count test above keeps the unsigned
        // subtraction from wrapping.
        node->notifyEventListeners(call.string(0), call.count - 1, call.args + 1);
    }
    return call.undefined();
}

// Runs a tree change; the hierarchy refusal becomes the script string.
template <typename Change> bool changeTree(JSContextRef ctx, JSValueRef* exception, Change change) {
    // A C++ exception must not unwind through the engine's callback frames, so it is stopped here
    // and its message is raised in the script. What does not derive from std::exception is not
    // caught.
    try {
        change();
        return true;
    } catch (const std::exception& refusal) {
        raise(ctx, exception, refusal.what());
        return false;
    }
}

JSValueRef appendChild(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (!node || call.count == 0) {
        return call.undefined();
    }
    const SPWebKitNode child = JSNode::getNativeNode(call.ctx, call.args[0]);
    // The pointer is empty for null, for plain values and for objects of unrelated classes, so all
    // of these raise the same text.
    if (!child) {
        return call.fail("DOM Exception 8. Calling appendChild with null value.");
    }
    // On success the script gets back the very object it passed in, not a new wrapper, which
    // allows chained calls.
    return changeTree(call.ctx, call.exception, [&] { node->appendChild(child); }) ? call.args[0] : call.undefined();
}

JSValueRef removeChild(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (!node || call.count == 0) {
        return call.undefined();
    }
    const SPWebKitNode child = JSNode::getNativeNode(call.ctx, call.args[0]);
    // This tests just that the argument is a node; whether it is a child of this one is left to
    // the node's removeChild.
    if (!child) {
        return call.fail("DOM Exception 8. Calling removeChild with null value.");
    }
    node->removeChild(child);
    return call.undefined();
}

// insertBefore and replaceChild: the first argument must be a node, the second may be anything.
template <typename Change> JSValueRef placeChild(const BindingCall& call, const char* nullText, Change change) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (!node || call.count == 0) {
        return call.undefined();
    }
    const SPWebKitNode child = JSNode::getNativeNode(call.ctx, call.args[0]);
    if (!child) {
        return call.fail(nullText);
    }
    // A missing reference, null and a value that is no node all become an empty pointer, which is
    // passed on for the node to interpret.
    const SPWebKitNode reference = call.count > 1 ? JSNode::getNativeNode(call.ctx, call.args[1]) : SPWebKitNode();
    // The result can be ignored: a refusal has already set the exception, and the return value is
    // undefined either way.
    changeTree(call.ctx, call.exception, [&] { change(node, child, reference); });
    return call.undefined();
}

JSValueRef insertBefore(const BindingCall& call) {
    return placeChild(call, "DOM Exception 8. Calling InsertBefore with null value.",
                      [](const SPWebKitNode& node, const SPWebKitNode& child, const SPWebKitNode& reference) {
                          node->insertBefore(child, reference);
                      });
}

JSValueRef replaceChild(const BindingCall& call) {
    return placeChild(call, "DOM Exception 8. Calling ReplaceChild with null value.",
                      [](const SPWebKitNode& node, const SPWebKitNode& child, const SPWebKitNode& old) {
                          // The new child comes first and the one to be replaced second, the same
                          // order as the script's arguments.
                          node->replaceChild(child, old);
                      });
}

JSValueRef getElementsByTagName(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    std::vector<SPWebKitNode> found;
    if (node) {
        node->getElementsByTagName(argumentText(call.ctx, call.count, call.args, 0), found);
    }
    // Without a node this is an empty array and not null, so a script can loop over the result
    // unchecked.
    return makeNodeArray(call.ctx, found);
}

JSValueRef setAttribute(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // Exactly two arguments are required; with one or three the node stays as it is and nothing is
    // raised.
    if (node && call.count == 2) {
        node->setAttribute(call.string(0), call.string(1));
    }
    return call.undefined();
}

JSValueRef getAttribute(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (!node || call.count == 0) {
        return call.undefined();
    }
    return call.makeString(node->getAttribute(call.string(0), nullptr));
}

JSValueRef removeAttribute(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    if (node && call.count > 0) {
        node->removeAttribute(call.string(0));
    }
    return call.undefined();
}

JSValueRef cloneNode(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    // Without an argument the copy is shallow. The argument counts by script truthiness, so the
    // text "false" asks for a deep copy.
    const bool deep = call.count > 0 && JSValueToBoolean(call.ctx, call.args[0]);
    return wrapperOf(call.ctx, node ? node->cloneNode(call.ctx, deep) : SPWebKitNode());
}

JSValueRef getBoundingClientRect(const BindingCall& call) {
    const SPWebKitNode node = nodeOf(call.ctx, call.self);
    const com::tessarine::core::Rectangle rect = node ? node->getLayoutRect() : com::tessarine::core::Rectangle();
    // The box is a plain object filled with copied numbers, so a later layout does not change a
    // box the script already holds.
    const JSObjectRef box = JSObjectMake(call.ctx, nullptr, nullptr);
    const struct {
        const char* name;
        float32 value;
    } sides[] = {{"left", rect.origin.x},          {"top", rect.origin.y},      {"right", rect.getMaxX()},
                 {"bottom", rect.getMaxY()},       {"width", rect.size.width}, {"height", rect.size.height}};
    for (const auto& side : sides) {
        JSUtilities::setPropertyAsValue(call.ctx, box, side.name, JSValueMakeNumber(call.ctx, side.value), false);
    }
    return box;
}

JSValueRef focus(const BindingCall& call) {
    return call.undefined();
}

void initialize(JSContextRef ctx, JSObjectRef object) {
    const auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(object));
    // An object made without a node gets neither the link from a node nor a style object.
    if (held != nullptr && *held) {
        const SPWebKitNode& node = *held;
        // This link is what wrapperOf and getParentNode later read to turn the node back into its
        // script object.
        node->setJSObject(object);
        // The style object tells the node of its changes for as long as the node lives.
        const JSObjectRef style = JSStyle::JSClass()->makeStyleObject(ctx, std::weak_ptr<JSStyleDelegate>(node));
        // As a property of the wrapper the style object stays reachable for the garbage collector
        // while the wrapper is.
        JSUtilities::setPropertyAsObject(ctx, object, "style", style, true);
        node->setStyleObject(style);
    }
}

void finalize(JSObjectRef object) {
    auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(object));
    if (held == nullptr) {
        return;
    }
    // The node is told while the held pointer still keeps it alive. The pointer may be the last
    // owner, so the delete at the end can destroy the node as well.
    if (*held) {
        (*held)->wrapperFinalized();
    }
    // The private data is cleared before the delete, so that the object does not point at freed
    // memory in between.
    JSObjectSetPrivate(object, nullptr);
    delete held;
}

} // namespace

void JSNode::init() {
    // The entry of nulls ends the table for the engine and must stay last. Several names share one
    // getter, and the "on" entries use callbacks that receive the property name, because the event
    // type is cut out of it.
    static const JSStaticValue values[] = {
        {"id", bindingGetter<getId>, bindingSetter<setId>, kJSPropertyAttributeDontDelete},
        {"parentNode", bindingGetter<getParentNode>, nullptr, readOnly},
        {"parentElement", bindingGetter<getParentNode>, nullptr, readOnly},
        {"tagName", bindingGetter<getTagNameValue>, nullptr, readOnly},
        {"nodeName", bindingGetter<getTagNameValue>, nullptr, readOnly},
        {"firstChild", bindingGetter<getFirstChild>, nullptr, readOnly},
        {"lastChild", bindingGetter<getLastChild>, nullptr, readOnly},
        {"nextSibling", bindingGetter<getNextSibling>, nullptr, readOnly},
        {"prevSibling", bindingGetter<getPrevSibling>, nullptr, readOnly},
        {"childNodes", bindingGetter<getChildNodes>, nullptr, readOnly},
        {"children", bindingGetter<getChildNodes>, nullptr, readOnly},
        {"className", bindingGetter<getClassName>, bindingSetter<setClassName>, kJSPropertyAttributeDontDelete},
        {"offsetWidth", bindingGetter<getRectPart<RectPart::width>>, nullptr, readOnly},
        {"offsetHeight", bindingGetter<getRectPart<RectPart::height>>, nullptr, readOnly},
        {"offsetLeft", bindingGetter<getRectPart<RectPart::zero>>, nullptr, readOnly},
        {"offsetTop", bindingGetter<getRectPart<RectPart::zero>>, nullptr, readOnly},
        {"scrollLeft", bindingGetter<getRectPart<RectPart::zero>>, nullptr, readOnly},
        {"scrollTop", bindingGetter<getRectPart<RectPart::zero>>, nullptr, readOnly},
        {"clientLeft", bindingGetter<getRectPart<RectPart::x>>, nullptr, readOnly},
        {"clientTop", bindingGetter<getRectPart<RectPart::y>>, nullptr, readOnly},
        {"clientWidth", bindingGetter<getRectPart<RectPart::width>>, nullptr, readOnly},
        {"clientHeight", bindingGetter<getRectPart<RectPart::height>>, nullptr, readOnly},
        {"nodeType", bindingGetter<getNodeType>, nullptr, readOnly},
        {"nodeValue", bindingGetter<getNodeValue>, nullptr, readOnly},
        {"innerHTML", bindingGetter<getInnerHTML>, bindingSetter<setInnerHTML>, kJSPropertyAttributeDontDelete},
        {"innerText", bindingGetter<getInnerText>, bindingSetter<setInnerText>, kJSPropertyAttributeDontDelete},
        {"ownerDocument", bindingGetter<getOwnerDocument>, nullptr, readOnly},
        {"textContent", bindingGetter<getInnerText>, bindingSetter<setInnerText>, kJSPropertyAttributeDontDelete},
        {"ontouchstart", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"ontouchend", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"ontouchmove", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"ontouchcancel", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"onmousedown", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"onmousemove", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"onmouseup", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"onmousecancel", getEventHandlerProperty, setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {nullptr, nullptr, nullptr, 0},
    };
    // The functions are read-only, so a script's assignment does not replace them on a node. The
    // closing null entry is needed here as well.
    static const JSStaticFunction functions[] = {
        {"addEventListener", bindingFunction<addEventListener>, readOnly},
        {"removeEventListener", bindingFunction<removeEventListener>, readOnly},
        {"addEventListenerOnce", bindingFunction<addEventListenerOnce>, readOnly},
        {"removeEventListenerOnce", bindingFunction<removeEventListenerOnce>, readOnly},
        {"notifyEventListeners", bindingFunction<notifyEventListeners>, readOnly},
        {"appendChild", bindingFunction<appendChild>, readOnly},
        {"removeChild", bindingFunction<removeChild>, readOnly},
        {"insertBefore", bindingFunction<insertBefore>, readOnly},
        {"replaceChild", bindingFunction<replaceChild>, readOnly},
        {"getElementsByTagName", bindingFunction<getElementsByTagName>, readOnly},
        {"setAttribute", bindingFunction<setAttribute>, readOnly},
        {"getAttribute", bindingFunction<getAttribute>, readOnly},
        {"removeAttribute", bindingFunction<removeAttribute>, readOnly},
        {"cloneNode", bindingFunction<cloneNode>, readOnly},
        {"getBoundingClientRect", bindingFunction<getBoundingClientRect>, readOnly},
        {"focus", bindingFunction<focus>, readOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("Node", values, functions, initialize, finalize);
}

void JSNode::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, illegalConstructor);
    // If no constructor could be made, both globals stay unset.
    if (constructor == nullptr) {
        return;
    }
    const JSObjectRef global = JSContextGetGlobalObject(ctx);
    // Both names get the same constructor object, so Element === HTMLElement holds and instanceof
    // cannot tell them apart.
    JSUtilities::setPropertyAsObject(ctx, global, "Element", constructor, false);
    JSUtilities::setPropertyAsObject(ctx, global, "HTMLElement", constructor, false);
}

JSObjectRef JSNode::makeObjectForTag(JSContextRef ctx, const std::string& tag) {
    return makeObjectForNode(ctx, std::make_shared<WebKitNode>(tag));
}

JSObjectRef JSNode::makeObjectForNode(JSContextRef ctx, const SPWebKitNode& node) {
    // The copy on the heap belongs to the new object and is deleted by finalize. No existing
    // wrapper is looked for: a second call for the same node makes another object, and initialize
    // hands that one to the node.
    return makeObjectWithPrivate(ctx, new SPWebKitNode(node));
}

SPWebKitNode JSNode::getNativeNode(JSContextRef ctx, JSValueRef value) {
    JSNode* nodes = JSClass();
    // Only objects of the Node class and the classes made from it hold a node as private data.
    if (value == nullptr || nodes->classRef == nullptr || !JSValueIsObjectOfClass(ctx, value, nodes->classRef)) {
        return SPWebKitNode();
    }
    // The casts rely on the class test above: it proves that the value is an object and that its
    // private data has this type. The returned copy shares ownership, so the node lives on through
    // the caller's work even if the wrapper goes.
    const auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(const_cast<JSObjectRef>(value)));
    return held != nullptr ? *held : SPWebKitNode();
}

JSValueRef JSNode::getEventHandlerProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef*) {
    return getEventHandlerOf(ctx, getNativeNode(ctx, object), name);
}

bool JSNode::setEventHandlerProperty(JSContextRef ctx, JSObjectRef object, JSStringRef name, JSValueRef value,
                                     JSValueRef* exception) {
    return setEventHandlerOf(ctx, getNativeNode(ctx, object), name, value, exception);
}

JSValueRef JSNode::getEventHandlerOf(JSContextRef ctx, const SPWebKitNode& node, JSStringRef name) {
    const std::string property = JSUtilities::jsStringToString(name);
    // "ontouchstart" looks up the type "touchstart". A name of two characters or fewer leaves no
    // type, so it is answered like a missing handler.
    const SPJSProtectedObject handler =
        node && property.size() > handlerPrefixLength ? node->getEventHandler(property.substr(handlerPrefixLength))
                                                      : SPJSProtectedObject();
    // An unset handler reads as null, which is also a value that clears it when assigned.
    return handler ? static_cast<JSValueRef>(handler->getObject()) : JSValueMakeNull(ctx);
}

bool JSNode::setEventHandlerOf(JSContextRef ctx, const SPWebKitNode& node, JSStringRef name, JSValueRef value,
                               JSValueRef* exception) {
    const std::string property = JSUtilities::jsStringToString(name);
    if (!node || property.size() <= handlerPrefixLength) {
        // True tells the engine that the assignment has been dealt with; false would let it go on
        // and store an ordinary property of that name.
        return true;
    }
    const std::string type = property.substr(handlerPrefixLength);
    // The object test comes first because the function test needs an object to look at.
    if (JSValueIsObject(ctx, value) && JSObjectIsFunction(ctx, JSValueToObject(ctx, value, nullptr))) {
        node->setEventHandler(type, JSValueToObject(ctx, value, nullptr), ctx);
        return true;
    }
    // Any value that is not a function removes the old handler before the check below. Assigning
    // null or undefined ends there; assigning 5 removes the handler and also raises an exception.
    node->setEventHandler(type, nullptr, ctx);
    if (!JSValueIsUndefined(ctx, value) && !JSValueIsNull(ctx, value) && exception != nullptr) {
        *exception = notAFunction(ctx, type);
    }
    return true;
}

JSValueRef JSNode::addEventListenerTo(const BindingCall& call, const SPWebKitNode& node) {
    // The node is given separately from call.self, so a caller can register listeners on a node
    // other than the one its object wraps. One-time listeners are not offered this way.
    return addListener<false>(call, node);
}

JSValueRef JSNode::removeEventListenerFrom(const BindingCall& call, const SPWebKitNode& node) {
    return removeListener<false>(call, node);
}

JSValueRef JSNode::notAFunction(JSContextRef ctx, const std::string& type) {
    // This just builds the string value; the caller raises it by storing it in its exception slot.
    // For the type "touchend" it reads "The given value for touchend event is not a function."
    return JSUtilities::makeJSString(ctx, "The given value for " + type + " event is not a function.");
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
