// WebKitNode: touch and mouse routing through the node tree.
#include "com/tessarine/service/js/WebKitNode.h"

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitNodeTreeWalk.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::Point2D;
using com::tessarine::core::input::SPTouch;
using com::tessarine::core::input::Touch;
using core::EventData;
using core::JSEvent;

namespace {

const char* const touchStart = "touchstart";

bool endsTouch(const std::string& type) {
    return type == "touchend" || type == "touchcancel";
}

// Whether p lies in r, edges included.
bool holds(const com::tessarine::core::Rectangle& r, const Point2D& p) {
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x <= r.origin.x + r.size.width &&
           p.y <= r.origin.y + r.size.height;
}

std::vector<JSValueRef> touchObjectsInIdOrder(const std::map<uint32, JSValueRef>& touches) {
    std::vector<JSValueRef> objects;
    objects.reserve(touches.size());
    for (const auto& entry : touches) {
        objects.push_back(entry.second);
    }
    return objects;
}

// A node on the path of a walk that visits children before their parent: the children as they were when it was
// reached (listeners may change the tree meanwhile), and how many of them, from the last, are still to visit.
struct SubtreeVisit {
    SubtreeVisit(WebKitNode* node, SPWebKitNode kept)
        : node(node), kept(std::move(kept)), children(node->getChildren().begin(), node->getChildren().end()),
          left(children.size()) {}

    WebKitNode* node;
    SPWebKitNode kept; // null for the node the walk starts from, which its caller keeps
    std::vector<SPWebKitNode> children;
    size_t left;
};

/*!
 Walks the subtree of root children first, the last child first, then the
 node itself, in a loop with a stack of its own, so that no nesting is too
 deep for it. enter(child) says whether a child's subtree is walked at all;
 visit(node) comes after the node's children and answers whether the walk
 ends there, which walkChildrenFirst then answers too. Each node reached
 lives until it has been visited.
*/
template <typename Enter, typename Visit> bool walkChildrenFirst(WebKitNode* root, Enter enter, Visit visit) {
    std::vector<SubtreeVisit> path;
    path.emplace_back(root, nullptr);
    while (!path.empty()) {
        SubtreeVisit& step = path.back();
        if (step.left > 0) {
            SPWebKitNode child = step.children[--step.left];
            if (enter(*child)) {
                WebKitNode* const node = child.get();
                path.emplace_back(node, std::move(child));
            }
            continue;
        }
        const SPWebKitNode kept = std::move(step.kept);
        WebKitNode* const node = step.node;
        path.pop_back();
        if (visit(*node)) {
            return true;
        }
    }
    return false;
}

/*!
 Hands an event up from node through its ancestors: step(node, event) is
 one node's part, answering the event that goes on to the parent, or null
 where it stops. A loop, not one call per level; every node reached lives
 until the event has stopped.
*/
template <typename Step> void bubbleUp(WebKitNode* node, JSObjectRef event, Step step) {
    std::vector<SPWebKitNode> reached;
    event = step(*node, event);
    for (WebKitNode* up = node->getParent(); event != nullptr && up != nullptr; up = up->getParent()) {
        reached.push_back(up->getSPThis<WebKitNode>());
        event = step(*up, event);
    }
}

} // namespace

void WebKitNode::dispatchTouchesRecursively(TouchList& touches, const std::string& type) {
    layoutIfNeeded(); // the touches find the nodes where they are drawn
    routeTouches(touches, type);
}

void WebKitNode::routeTouches(TouchList& touches, const std::string& type) {
    if (touches.empty()) {
        return;
    }
    // Children first, the last child first, then the node itself, through the visible nodes only; once every
    // touch is taken, nothing more.
    walkChildrenFirst(
        this, [](const WebKitNode& child) { return child.isVisible(); },
        [&touches, &type](WebKitNode& node) {
            node.takeTouches(touches, type);
            return touches.empty();
        });
}

void WebKitNode::takeTouches(TouchList& touches, const std::string& type) {
    TouchList taken;
    TouchList left;
    const bool starting = type == touchStart;
    const bool shown = isVisible();
    for (const SPTouch& touch : touches) {
        const uint32 id = static_cast<uint32>(touch->getId());
        const bool mine = starting ? shown && containsTouch(touch) : capturedTouches.count(id) != 0;
        (mine ? taken : left).push_back(touch);
    }
    touches.swap(left);
    if (!taken.empty()) {
        dispatchTouches(toLocalTouches(taken), type, nullptr);
    }
}

void WebKitNode::dispatchTouches(const TouchList& touches, const std::string& type, JSObjectRef innerEvent) {
    // What each node kept lives until the whole dispatch ends.
    std::vector<SPJSProtectedObject> kept;
    bubbleUp(this, innerEvent, [&touches, &type, &kept](WebKitNode& node, JSObjectRef event) {
        return node.dispatchTouchesHere(touches, type, event, kept);
    });
}

JSObjectRef WebKitNode::dispatchTouchesHere(const TouchList& touches, const std::string& type, JSObjectRef innerEvent,
                                            std::vector<SPJSProtectedObject>& kept) {
    if (!inCurrentContext()) {
        return nullptr;
    }
    JSEvent* events = JSEvent::JSClass();
    const int handlerCount = getEventListenerCount(type);
    // Kept for the whole dispatch: a listener may reset this node, and the touches it ends must outlive their calls.
    const SPJSProtectedObject keptEvent = touchEvent;
    std::vector<SPJSProtectedObject> endingTouches;
    JSObjectRef event = innerEvent;

    if (innerEvent != nullptr) {
        EventData* data = events->getEventData(context, innerEvent);
        if (data == nullptr) {
            return nullptr;
        }
        data->currentTarget = getJSObject();
        if (type == touchStart) {
            for (const JSValueRef touch : data->changedTouches) {
                const EventData* touchData = events->getEventData(context, JSValueToObject(context, touch, nullptr));
                if (touchData != nullptr) {
                    activeTouches[touchData->identifier] = touch;
                }
            }
        } else if (endsTouch(type)) {
            for (const JSValueRef touch : data->changedTouches) {
                const EventData* touchData = events->getEventData(context, JSValueToObject(context, touch, nullptr));
                if (touchData == nullptr) {
                    QPLX_LOG_ERROR("Touch end event had no innerEvent object");
                } else if (activeTouches.erase(touchData->identifier) == 0) {
                    QPLX_LOG_ERROR("Touch end event had no related touch begin event");
                }
            }
        }
    } else {
        if (!touchEvent) {
            touchEvent = std::make_shared<JSProtectedObject>(context, events->makeObject(context));
        }
        event = touchEvent->getObject();
        EventData* data = events->getEventData(context, event);
        JSEvent::updateTimeStamp(data);
        data->target = getJSObject();
        data->currentTarget = data->target;
        data->type = type;
        data->changedTouches.clear();
        data->targetTouches.clear();
        for (const SPTouch& touch : touches) {
            const uint32 id = static_cast<uint32>(touch->getId());
            const Point2D position = touch->getPosition();
            if (type == touchStart) {
                const JSObjectRef object =
                    events->makeTouchObject(context, getJSObject(), position.x, position.y, id, type);
                const auto held = capturedTouches.size();
                capturedTouches[id] = std::make_shared<JSProtectedObject>(context, object);
                countCapturedTouches(static_cast<int64>(capturedTouches.size() - held));
                data->changedTouches.push_back(object);
                activeTouches[id] = object;
                continue;
            }
            const auto captured = capturedTouches.find(id);
            if (captured == capturedTouches.end()) {
                // Routing hands a node only the touches it captured; anyone else calling here gets told.
                if (endsTouch(type)) {
                    QPLX_LOG_ERROR("Non-propagated captured touch-end event was received before touch began");
                }
                continue;
            }
            const SPJSProtectedObject holder = captured->second;
            EventData* touchData = events->getEventData(context, holder->getObject());
            if (touchData != nullptr) {
                touchData->pageX = position.x;
                touchData->pageY = position.y;
                touchData->type = type;
            }
            data->changedTouches.push_back(holder->getObject());
            if (endsTouch(type)) {
                endingTouches.push_back(holder);
                capturedTouches.erase(captured);
                countCapturedTouches(-1);
                if (activeTouches.erase(id) == 0) {
                    QPLX_LOG_ERROR("Non-propagated touch-end event was received before touch began");
                }
            }
        }
        data->targetTouches = touchObjectsInIdOrder(activeTouches);
    }

    EventData* data = events->getEventData(context, event);
    data->propagationStopped = false;
    if (handlerCount > 0) {
        data->touches = touchObjectsInIdOrder(activeTouches);
    }
    // Once the record is written: the event keeps what it lists reachable until it is refilled.
    events->holdReferences(context, event);
    if (handlerCount > 0) {
        callTouchListeners(type, event);
    }
    kept.push_back(keptEvent);
    kept.insert(kept.end(), endingTouches.begin(), endingTouches.end());
    return events->getEventData(context, event)->propagationStopped ? nullptr : event;
}

bool WebKitNode::dispatchMouseEventAt(const Point2D& point, const std::string& type) {
    layoutIfNeeded(); // the tap finds the node where it is drawn
    return routeMouseEvent(point, type);
}

bool WebKitNode::routeMouseEvent(const Point2D& point, const std::string& type) {
    // Children first, the last child first, then the node itself: the first node that holds the point takes it.
    return walkChildrenFirst(
        this, [](const WebKitNode&) { return true; },
        [&point, &type](WebKitNode& node) {
            if (!node.isVisible() || !holds(node.rect, point)) {
                return false;
            }
            node.dispatchMouseEvent(node.toLocalCoordinates(point), type, nullptr);
            return true;
        });
}

void WebKitNode::dispatchMouseEvent(const Point2D& point, const std::string& type, JSObjectRef event) {
    bubbleUp(this, event, [&point, &type](WebKitNode& node, JSObjectRef up) {
        return node.dispatchMouseEventHere(point, type, up);
    });
}

JSObjectRef WebKitNode::dispatchMouseEventHere(const Point2D& point, const std::string& type, JSObjectRef event) {
    if (!inCurrentContext()) {
        return nullptr;
    }
    JSEvent* events = JSEvent::JSClass();
    if (event != nullptr) {
        EventData* data = events->getEventData(context, event);
        if (data == nullptr) {
            return nullptr;
        }
        data->currentTarget = getJSObject();
        events->holdReferences(context, event);
    } else {
        event = events->makeTouchObject(context, getJSObject(), point.x, point.y, 0, type);
    }
    if (getEventListenerCount(type) > 0) {
        callTouchListeners(type, event);
    }
    return events->getEventData(context, event)->propagationStopped ? nullptr : event;
}

bool WebKitNode::inCurrentContext() const {
    // A node of an ended global context must not make values in it.
    return context != nullptr && context == WebKitContext::getInstance()->getGlobalContext();
}

void WebKitNode::callTouchListeners(const std::string& type, JSObjectRef event) {
    ListenerList calls;
    const auto listeners = eventListeners.find(type);
    if (listeners != eventListeners.end()) {
        calls = listeners->second;
    }
    const SPJSProtectedObject handler = getEventHandler(type);
    if (handler) {
        calls.push_back(handler);
    }
    const EventData* data = JSEvent::JSClass()->getEventData(context, event);
    const JSObjectRef target = data != nullptr ? data->target : nullptr;
    const JSValueRef argument = event;
    for (const SPJSProtectedObject& listener : calls) {
        if (listener->isAlive()) {
            utils::JSUtilities::CallJSFunction(context, listener->getObject(), target, 1, &argument, type);
        }
    }
}

Point2D WebKitNode::toLocalCoordinates(const Point2D& point) const {
    return Point2D(point.x - rect.origin.x, point.y - rect.origin.y);
}

bool WebKitNode::containsTouch(const SPTouch& touch) const {
    return holds(rect, touch->getPosition());
}

WebKitNode::TouchList WebKitNode::toLocalTouches(const TouchList& touches) const {
    TouchList local;
    local.reserve(touches.size());
    for (const SPTouch& touch : touches) {
        const auto copy = std::make_shared<Touch>(touch->getId());
        const Point2D position = touch->getPosition();
        copy->update(position.x, position.y, touch->getTapCount());
        const Point2D at = toLocalCoordinates(position);
        copy->update(at.x, at.y, 0);
        local.push_back(copy);
    }
    return local;
}

void WebKitNode::resetTouchState() {
    // The ancestors would otherwise list touch objects that only this node kept alive.
    forgetTouchesIn(parent);
    touchEvent.reset();
    countCapturedTouches(-static_cast<int64>(capturedTouches.size()));
    capturedTouches.clear();
    activeTouches.clear();
}

void WebKitNode::resetTouchesRecursively() {
    for (WebKitNodeTreeWalk walk(this); walk.current() != nullptr; walk.next()) {
        walk.current()->resetTouchState();
        walk.enter(walk.current()->children);
    }
}

void WebKitNode::countCapturedTouches(int64 change) {
    if (change != 0) {
        if (WebKitContext* const scene = WebKitContext::getInstance()) {
            scene->countCapturedTouches(change);
        }
    }
}

void WebKitNode::forgetTouchesIn(WebKitNode* from) {
    // With no touch captured anywhere there is nothing to forget; the walk, over a subtree that may be large
    // (a page's end removes every node from its parent), is left out.
    const WebKitContext* const scene = WebKitContext::getInstance();
    if (from == nullptr || (scene != nullptr && !scene->anyTouchCaptured())) {
        return;
    }
    for (WebKitNodeTreeWalk walk(this); walk.current() != nullptr; walk.next()) {
        for (const auto& captured : walk.current()->capturedTouches) {
            const JSValueRef object = captured.second->getObject();
            for (WebKitNode* ancestor = from; ancestor != nullptr; ancestor = ancestor->parent) {
                const auto entry = ancestor->activeTouches.find(captured.first);
                if (entry != ancestor->activeTouches.end() && entry->second == object) {
                    ancestor->activeTouches.erase(entry);
                }
            }
        }
        walk.enter(walk.current()->children);
    }
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
