#ifndef COM_TESSARINE_SERVICE_JS_WEBKITNODE_H
#define COM_TESSARINE_SERVICE_JS_WEBKITNODE_H

#include <JavaScriptCore/JavaScript.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/service/js/ContextDestroyListener.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "com/tessarine/service/js/core/JSStyleDelegate.h"

class TiXmlElement;

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
class GraphicsContext;
}
} // namespace core
} // namespace tessarine
} // namespace com

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitNode;
typedef std::shared_ptr<WebKitNode> SPWebKitNode;

/*!
 @class WebKitNode
 The native node and event target behind every page object: a small DOM
 (tag, attributes, ordered owned children, a non-owning parent link), the
 node's script wrapper, the event listener registry and its dispatch order,
 and the node's end of life.

 The wrapper is held strongly exactly while the node is somebody's child
 (and whenever a subclass asks); otherwise the engine may collect it once
 scripts drop it. Listeners and handlers are held through JSProtectedObject.

 Dispatch calls, in order, the type's listeners, its once-listeners (then
 dropped) and its on<type> handler, each over a copy taken when its turn
 comes: a listener added during a dispatch is not called by it, one removed
 is still called. A script exception is logged with the event type and the
 next call runs.

 A node never becomes a child inside its own subtree: appendChild,
 insertBefore and replaceChild refuse it, change nothing and throw
 IllegalArgumentException "DOM Exception 3. Hierarchy request error.".

 Layout: a node that takes part in layout gets its rect, in scene units,
 from its style declarations (styleChanged) and its parent's rect; a change
 of the tree, a style or a size marks the subtree concerned, which is laid
 out once before a layout value is next needed (setNeedsLayout,
 layoutIfNeeded). A zero divisor (no intrinsic height, a parent without
 height) or a rect that does not come out finite keeps the previous rect. Drawing fills the
 background colour through the graphics context's current transform.

 Touch routing: a starting touch goes to the deepest, last-drawn visible
 node whose rect holds it; its later events go to that node, in its local
 coordinates; events bubble to the ancestors. Each target reuses one touch
 Event. Touch objects stay reachable from that Event until its lists are
 refilled; when a node forgets its touches (end, reset, or leaving the
 tree) its ancestors forget those touches too, so a script never sees a
 collected touch object.

 Main thread only; no locks.
*/
class WebKitNode : public com::tessarine::core::Object, public ContextDestroyListener, public core::JSStyleDelegate {
    QPLX_CLASS_OBJECT
public:
    typedef std::function<void(WebKitNode*)> DestructorCallback;

    /*! How a node's rect follows from its style and its parent. */
    enum LayoutMode {
        LAYOUT_FILL = 0,         // the parent rect
        LAYOUT_ASPECT_FIT = 1,   // the intrinsic aspect, inside the parent's size
        LAYOUT_ASPECT_FILL = 2,  // the intrinsic aspect, covering the parent's size
        LAYOUT_ABSOLUTE = 3,     // absolute or explicitly sized
        LAYOUT_RELATIVE = 4,
        LAYOUT_FIXED = 5         // measured against the screen
    };
    typedef std::vector<SPJSProtectedObject> ListenerList;

    /*! The text of the refusal of a node placed inside its own subtree. */
    static const char* const hierarchyRequestError;

    /*! A detached node of tagName without wrapper, registered as a destroy listener of the script context. */
    explicit WebKitNode(const std::string& tagName);

    /*! Ends the node (the base end) unless it has ended, and leaves the destroy listeners. */
    ~WebKitNode() override;

    WebKitNode(const WebKitNode&) = delete;
    WebKitNode& operator=(const WebKitNode&) = delete;

    // Life cycle.

    /*! True for an attribute that lives as the script property property (empty: the same name). False here. */
    virtual bool isAttributeMappedToProperty(const std::string& name, std::string& property) const;

    /*! Told after the node became a child of parent: protects the wrapper, then marks parent's subtree for layout. */
    virtual void nodeAdded(const SPWebKitNode& parent);

    /*! Told after the node was detached from parent: unprotects the wrapper; parent and its ancestors forget the subtree's touches. */
    virtual void nodeRemoved(WebKitNode* parent);

    /*! True for the mouse and touch events and "click" and "dblclick". */
    virtual bool isEventSupported(const std::string& type);

    /*!
     Ends the node: unprotects the wrapper, drops every listener, detaches the
     children, forgets the touch state and runs the destructor callbacks in
     order (one that throws is logged and the next runs). A subclass stops its
     own work, then calls this.
    */
    virtual void end();

    /*! Told by the wrapper's finalizer: ends the node unless it has, leaves the destroy listeners, forgets the wrapper and its style object. */
    virtual void wrapperFinalized();

    /*! Ends the node unless it has. */
    void contextDestroyed(WebKitContext* context) override;

    bool isEnded() const;

    // Listeners.

    /*! Adds function for type (once); an unsupported type is warned about and added all the same. */
    virtual void addEventListener(const std::string& type, JSContextRef ctx, JSObjectRef function);
    virtual void addEventListenerOnce(const std::string& type, JSContextRef ctx, JSObjectRef function);
    /*! Removes every registration of function for type. */
    virtual void removeEventListener(const std::string& type, JSContextRef ctx, JSObjectRef function);
    virtual void removeEventListenerOnce(const std::string& type, JSContextRef ctx, JSObjectRef function);
    /*! Drops the listeners and once-listeners of type; the handler stays. */
    virtual void removeEventListeners(const std::string& type);
    void removeEventListenersOnce(const std::string& type);
    /*! Drops every listener, once-listener and handler. */
    virtual void removeAllEventListeners();
    /*! The listeners of type, plus one when it has a handler; once-listeners do not count. */
    virtual int getEventListenerCount(const std::string& type);
    /*! Sets the on<type> handler; null drops it. */
    virtual void setEventHandler(const std::string& type, JSObjectRef function, JSContextRef ctx);
    /*! The on<type> handler; empty when none. */
    virtual SPJSProtectedObject getEventHandler(const std::string& type);

    // Dispatch.

    /*! Dispatches a default Event of type whose target is the wrapper. */
    virtual void dispatchEvent(const std::string& type);
    /*! Dispatches event (a default Event of type when null) to the listeners. */
    virtual void dispatchEventWithObject(const std::string& type, JSObjectRef event);
    /*! Calls the listeners, once-listeners and handler of type with the arguments (see the class). */
    virtual void notifyEventListeners(const std::string& type, size_t argumentCount, const JSValueRef arguments[]);
    /*! Calls the listeners (only) of the event's "type" with the event, this being the global object. */
    void dispatchEventObject(JSContextRef ctx, JSObjectRef event);

    virtual void addDestructorCallback(const DestructorCallback& callback);

    // Tree.

    virtual std::string getId();
    virtual void setId(const std::string& id);
    virtual const std::string& getTagName() const;
    virtual void setTagName(const std::string& tagName);
    virtual WebKitNode* getParent();
    /*! Leaves the parent, when there is one. */
    virtual void removeFromParent();
    /*! Moves child to the end of the children (from wherever it was). */
    virtual void appendChild(const SPWebKitNode& child);
    /*! Detaches child when it is a child; it does not end. */
    virtual void removeChild(const SPWebKitNode& child);
    /*! Inserts child before reference, or at the end when reference is empty or no child. */
    virtual void insertBefore(const SPWebKitNode& child, const SPWebKitNode& reference);
    /*! insertBefore(child, old), then removeChild(old). */
    virtual void replaceChild(const SPWebKitNode& child, const SPWebKitNode& old);
    /*! Detaches every child; none ends. */
    virtual void removeAllChildren();
    const std::list<SPWebKitNode>& getChildren() const;

    // Queries.

    /*! The last direct child with the id, else the first match in the children's subtrees in order; empty when none. */
    virtual SPWebKitNode getElementById(const std::string& id);
    /*! Appends the descendants whose tag is tag ("*": any), in pre-order. */
    virtual void getElementsByTagName(const std::string& tag, std::vector<SPWebKitNode>& out);
    /*! The first direct child of tag ("*": any); with deep, else the first match in the children's subtrees. */
    virtual SPWebKitNode getElementByTagName(const std::string& tag, bool deep);

    // Attributes.

    /*! The attribute's value ("" and found false when absent); a mapped attribute reads the wrapper's property. */
    virtual std::string getAttribute(const std::string& name, bool* found);
    /*! Stores the value, or sets the mapped script property. */
    virtual void setAttribute(const std::string& name, const std::string& value);
    void removeAttribute(const std::string& name);
    /*! setAttribute for each attribute of the parsed element, in document order. */
    virtual void setAttributes(const TiXmlElement& element);

    // Markup and text.

    /*!
     Appends the markup of the children to out, indented by depth tabs: an
     element as its tag with its attributes in name order, a line feed, its
     own children one level deeper and its closing tag; anything else as its
     node value. Nothing is escaped.
    */
    virtual void getInnerHTML(std::string& out, int depth);
    /*! Appends the node values of the descendants that are no elements, in document order. */
    virtual void getInnerText(std::string& out);
    /*!
     Replaces the children by the nodes of the markup text (a "<br>" is read
     as "<br />"); markup that does not parse is logged as "Error parsing
     xhtml in setInnerHTML method. Error: %s" and leaves the node empty.
    */
    void setInnerHTML(const std::string& text);
    /*! Replaces the children by one text node holding text (none for an empty text). */
    void setInnerText(const std::string& text);

    /*!
     A new element of the same tag (WebKitContext::createElement) with a copy
     of the attributes and, when deep, copies of the children; empty (logged
     as "Error in cloneNode method. This object tag = '%s'") when no element
     of the tag can be made. Listeners are not copied.
    */
    virtual SPWebKitNode cloneNode(JSContextRef ctx, bool deep) const;

    /*! 1, an element. */
    virtual int getNodeType();
    /*! "" for an element. */
    virtual std::string getNodeValue();

    /*!
     The rectangle the node is laid out in: the parent's rect when the parent
     takes part in layout, else the parent's own parent rect; without a
     parent, the scene (the screen size divided by the viewport scale) at (0, 0).
    */
    com::tessarine::core::Rectangle getParentRect() const;

    /*! rect when the node takes part in layout, else its parent rect, after what is pending was laid out. */
    com::tessarine::core::Rectangle getLayoutRect() const;

    /*! Whether the node takes part in layout (false until set). */
    void setLayoutEnabled(bool enabled);
    bool isLayoutEnabled() const;

    // Style, layout and drawing.

    /*!
     Recomputes the style results (applyStyle) and rect of a node that takes
     part in layout, by layout mode: 0 fill the parent rect; 1 and 2 fit or
     fill the intrinsic size's aspect, centred in a box of the parent's size
     at (0, 0); 3 and 4 the style rect offset by the parent's corner (the
     intrinsic size when the style gives no width); 5 the style rect, or the
     parent rect without a style width. Without an intrinsic width, a parent
     width, or (for 1 and 2) an intrinsic or parent height, or when the
     result is not finite, rect stays.
    */
    virtual void updateLayout();

    /*!
     Draws the background colour, when there is one: the body clears the
     whole target with it; any other node fills its rect times the viewport
     scale through the current transform, keeping the fill colour.
    */
    virtual void render(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics);

    /*!
     The drawing pass of WebGL mode over this node and its subtree, node by
     node (renderFlippedHere), with a stack of its own rather than one call
     per level.
    */
    void renderFlipped(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics);
    /*! The same, keeping the nodes still to draw on walkStack (see renderRecursively). */
    void renderFlipped(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics,
                       std::vector<SPWebKitNode>& walkStack);

    /*!
     One node's part of renderFlipped: draws nothing here, and answers whether
     the children are drawn too (when visible).
    */
    virtual bool renderFlippedHere(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics);

    /*! Keeps a copy of style and lays the subtree out again. */
    void styleChanged(const StyleMap& style) override;

    /*! False when the style hides the node. */
    virtual bool isVisible() const;

    /*! The style rect's size before its transform when it has a width, else the parent rect's size. */
    virtual com::tessarine::core::Dimension2D getIntrinsicSize() const;

    /*!
     updateLayout here, then on each descendant in document order (a parent
     before its children), now; what was pending in the subtree is done. It
     walks the tree without recursion, so any depth of nesting is laid out.
    */
    void updateLayoutRecursively();

    /*!
     Marks this node's subtree to be laid out before its layout is next
     needed (layoutIfNeeded): a tree or style change costs the same whatever
     the page's size, and a script that changes a page many times lays it out
     once. A node that laysOutAtOnce is laid out now, with what is pending.
    */
    void setNeedsLayout();

    /*!
     Lays out what is pending in the tree holding this node (from its top),
     each marked subtree once, parents first. Drawing, touch routing and every
     read of a layout value call it first; nothing to do costs a look at the
     top node.
    */
    void layoutIfNeeded();

    /*!
     True for a node laid out as soon as its layout is asked for rather than
     when it is next needed: false here (a screen canvas answers true: its
     layout steers where scripts draw, at once).
    */
    virtual bool laysOutAtOnce() const;

    /*!
     Nothing when hidden; else render, then each child in order (later
     children draw over earlier ones). It walks the tree without recursion.
    */
    void renderRecursively(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics);
    /*!
     The same, keeping the nodes still to draw on walkStack, which it leaves
     as it found it: a drawer that keeps the stack from frame to frame walks
     without allocating.
    */
    void renderRecursively(const std::shared_ptr<com::tessarine::core::graphics::GraphicsContext>& graphics,
                           std::vector<SPWebKitNode>& walkStack);

    /*!
     The style step of updateLayout: visibility ("display" none, else
     "visibility" hidden), the layout mode and style rect from "position",
     the sizes, their maxima and the offsets, the transform, the scale key
     ("pevrixjs-scale" over "qplxscale") and the background colour. A size
     that would divide by a zero intrinsic side keeps the previous style rect.
    */
    void applyStyle(const StyleMap& style);

    /*!
     The number at the start of text (0 without one; a value beyond the
     32-bit float range is held at its edge, and one that is no number counts
     as 0); when text holds "%", that share of reference.
    */
    static float32 parseCSSLength(const std::string& text, float32 reference);

    void setLayoutMode(int32 mode);
    /*! The layout mode, rect and background colour below are those of the layout after every change so far. */
    int32 getLayoutMode() const;
    /*! Set on the document's body: its background clears the whole target. */
    void setClearsWithBackground(bool clears);
    void setStyleObject(JSObjectRef object);
    /*! The style object; null when none, or once the wrapper was finalized. */
    JSObjectRef getStyleObject() const;
    /*! The background colour of the style; empty when none. */
    const std::shared_ptr<com::tessarine::core::Color4<unsigned char>>& getBackgroundColor() const;
    const com::tessarine::core::Rectangle& getRect() const;

    // Touch and mouse routing.

    typedef std::vector<com::tessarine::core::input::SPTouch> TouchList;

    /*!
     Routes touches (scene positions) of type ("touchstart", "touchmove",
     "touchend", "touchcancel") down from this node: visible children are
     asked first, the last child first; a start is taken by a visible node
     whose rect holds it, any other type by the node that captured the touch.
     Taken touches leave the list.
    */
    void dispatchTouchesRecursively(TouchList& touches, const std::string& type);

    /*!
     Dispatches touches at this node: the target (innerEvent null) fills its
     reused touch Event and its touch objects; an ancestor (innerEvent the
     target's Event) keeps its active touches. Listeners and the handler of
     type are called, then the event bubbles unless stopped. End events
     without a start are logged and ignored.
    */
    void dispatchTouches(const TouchList& touches, const std::string& type, JSObjectRef innerEvent);

    /*! Routes a tap at point (scene units) to the last-drawn visible node whose rect holds it; false when none. */
    bool dispatchMouseEventAt(const com::tessarine::core::Point2D& point, const std::string& type);

    /*! Dispatches a mouse event of type at point (local to the target) here and to the ancestors. */
    void dispatchMouseEvent(const com::tessarine::core::Point2D& point, const std::string& type, JSObjectRef event);

    /*! point minus the rect's corner. */
    virtual com::tessarine::core::Point2D toLocalCoordinates(const com::tessarine::core::Point2D& point) const;

    /*! Whether the touch's position lies in the rect, edges included. */
    bool containsTouch(const com::tessarine::core::input::SPTouch& touch) const;

    /*! New touches at the local positions, their previous positions the scene ones, tap count 0. */
    TouchList toLocalTouches(const TouchList& touches) const;

    /*! Forgets the touch Event and every touch, here and, for this node's touches, in the ancestors. No event. */
    void resetTouchState();

    /*! resetTouchState here and in every descendant. */
    void resetTouchesRecursively();

    // The wrapper.

    /*! Records the wrapper; a protected wrapper stays protected as the new one. */
    void setJSObject(JSObjectRef object);
    void protectJSObject();
    void unprotectJSObject();
    /*! The wrapper; null when the node has none. */
    JSObjectRef getJSObject() const;

protected:
    // True when node is this node or one of its ancestors: it cannot become a child here.
    bool isSelfOrAncestor(const WebKitNode* node) const;
    // Throws the hierarchy refusal when child may not become a child of this node.
    void checkHierarchy(const SPWebKitNode& child) const;
    void callListeners(const ListenerList& listeners, const std::string& type, size_t argumentCount,
                       const JSValueRef arguments[]);
    static void addTo(std::map<std::string, ListenerList>& registry, const std::string& type, JSContextRef ctx,
                      JSObjectRef function);
    static void removeFrom(std::map<std::string, ListenerList>& registry, const std::string& type,
                           JSObjectRef function);
    // True while the node's global context is the current one: only then may it make script values.
    bool inCurrentContext() const;
    // The listeners and then the handler of type, called with event, this being the event's target.
    void callTouchListeners(const std::string& type, JSObjectRef event);
    // This node, after what is pending in its tree was laid out.
    WebKitNode& laidOut() const;
    // The routing of dispatchTouchesRecursively and dispatchMouseEventAt, on a laid-out tree. Both walk the tree
    // with a stack of their own, not one call per level: a page may nest deeper than the thread's stack allows.
    void routeTouches(TouchList& touches, const std::string& type);
    bool routeMouseEvent(const com::tessarine::core::Point2D& point, const std::string& type);
    // The touches of touches that this node takes (it holds a start, or captured the touch) leave the list and are
    // dispatched here.
    void takeTouches(TouchList& touches, const std::string& type);
    // One node's part of dispatchTouches and dispatchMouseEvent: the event it made or was given when the event
    // goes on to the parent, null when it stops here. kept receives what must live until the whole dispatch ends.
    JSObjectRef dispatchTouchesHere(const TouchList& touches, const std::string& type, JSObjectRef innerEvent,
                                    std::vector<SPJSProtectedObject>& kept);
    JSObjectRef dispatchMouseEventHere(const com::tessarine::core::Point2D& point, const std::string& type,
                                       JSObjectRef event);
    // from and its ancestors forget the touches captured in this node's subtree.
    void forgetTouchesIn(WebKitNode* from);
    // Tells the context how many touches this node captured (change > 0) or let go (change < 0).
    static void countCapturedTouches(int64 change);

    std::map<std::string, ListenerList> eventListeners;
    std::map<std::string, ListenerList> eventListenersOnce;
    std::map<std::string, SPJSProtectedObject> eventHandlers;
    JSContextRef context;
    JSObjectRef jsObject;
    SPJSProtectedObject protectedJSObject;
    WebKitNode* parent;
    std::list<SPWebKitNode> children;
    std::string tagName;
    bool disposed;
    bool ended;
    std::map<std::string, std::string> attributes;
    std::vector<DestructorCallback> destructorCallbacks;
    SPJSProtectedObject touchEvent;
    std::map<uint32, SPJSProtectedObject> capturedTouches;
    std::map<uint32, JSValueRef> activeTouches;
    bool layoutEnabled;
    com::tessarine::core::Rectangle rect;
    bool visible;
    int32 layoutMode;
    com::tessarine::core::Rectangle styleRect;
    // The style rect before its transform: the node's own size, which a layout must not scale again each time.
    com::tessarine::core::Rectangle untransformedStyleRect;
    std::map<std::string, std::string> style;
    JSObjectRef styleObject;
    std::shared_ptr<com::tessarine::core::Color4<unsigned char>> backgroundColor;
    bool clearsWithBackground;
    // This node's subtree waits for layout; every ancestor then has one of the two flags.
    bool layoutPending;
    // Some descendant's subtree waits for layout.
    bool descendantLayoutPending;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
