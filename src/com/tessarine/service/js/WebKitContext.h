#ifndef COM_TESSARINE_SERVICE_JS_WEBKITCONTEXT_H
#define COM_TESSARINE_SERVICE_JS_WEBKITCONTEXT_H

#include <JavaScriptCore/JavaScript.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"

class TiXmlDocument;
class TiXmlElement;

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class WebKitContext
 The single global script context of the game: the engine context that
 native code uses when it makes values, calls script functions or releases
 protected values outside a script call.

 Every change of the global context starts a new generation. Native holders
 of engine values record the generation they were made in and leave the
 engine alone once it has passed: after a reset the old values belong to a
 context that no longer exists.

 A process-wide singleton, made on first use and never destroyed. Main thread only.
*/
class ContextDestroyListener;
class WebKitVirtualTimeline;

namespace core {
class JSAbstractObject;
}

class WebKitContext {
public:
    virtual ~WebKitContext();

    /*! The single script context object, made on first call. */
    static WebKitContext* getInstance();

    /*! The current global context; null while there is none. */
    JSGlobalContextRef getGlobalContext() const;

    /*! The global object of the current global context; null while there is none. */
    JSObjectRef getGlobalObject() const;

    /*!
     Makes context the current global context (null: none) and starts a new
     generation; the tags' classes are forgotten until registered again. The caller keeps its reference to the context and hands it
     over here before it releases it (with null).
    */
    void setGlobalContext(JSGlobalContextRef context);

    /*! The generation of the current global context; it changes with every setGlobalContext. */
    uint64 getGlobalContextGeneration() const;

    /*!
     Evaluates script in the global context under the file name (when not
     empty). A script exception is reported with PrintException (the window's
     "error" listeners hear of it) and into error when given; a native
     exception is logged as "Native Exception evaluating javascrip from file
     '%s' (tag '%s') : %s" and reported into error. Nothing is thrown.
    */
    void evaluateJavaScript(const std::string& script, const std::string& tag, const std::string& file,
                            com::tessarine::core::SPError* error);

    /*! The same without a source name, answering the result's text; "" after a failure or without a result. */
    std::string evaluateJavaScriptAndGetResult(const std::string& script, const std::string& tag,
                                               const std::string& file, com::tessarine::core::SPError* error);

    /*!
     What initialising the global context does for each binding class, in
     registration order: exports the class's constructor into ctx and, when
     the class makes elements, records it as the maker of its tag (a later
     class of the same tag replaces an earlier one).
    */
    void registerBindingClass(JSContextRef ctx, core::JSAbstractObject* binding);

    /*!
     A new element of tag, case-sensitive: an object of the class registered
     for the tag; for "a", "abbr", "br", "DocumentFragment", "form", "input",
     "iframe", "meta", "nav", "select", "title", "option", "p", "link",
     "table" and "tbody" a plain node; otherwise null.
    */
    JSObjectRef createElement(JSContextRef ctx, const std::string& tag);

    /*! The window node: the global object's private data; empty when there is none. */
    SPWebKitNode getWindowNode() const;
    /*! The window's direct child "document"; empty when missing. */
    SPWebKitNode getDocument() const;
    /*! The document's direct child "head"; empty when missing. */
    SPWebKitNode getHead() const;
    /*! The document's direct child "body"; empty when missing. */
    SPWebKitNode getBody() const;

    /*!
     Builds a page's XHTML under the window node: parses it (a parse error is
     logged as "Error parsing xhtml document: %s" and what parsed is built),
     then builds the children of its "html" element. The parsed document is
     kept until the next call.
    */
    void evaluateXHTMLDocument(const std::string& xhtml);

    /*!
     Builds the children of element under parent, in document order: a text
     becomes a text node; an element becomes a node of its lower-cased tag
     (createElement, else a plain node), receives its attributes, then its
     own children, and is then appended. "head" and "body" stand for the
     document's own head and body and are not appended again. Comments and
     other kinds create nothing.
    */
    void createNodesFromXML(const TiXmlElement& element, const SPWebKitNode& parent);

    /*!
     The screen size in pixels: the scene renderer's width and height, or,
     without a renderer, the application's width and height in pixels
     ((0, 0) without an application).
    */
    com::tessarine::core::Dimension2D getScreenSize() const;

    /*! Page units per screen pixel: 1.0 until a viewport meta element sets it. */
    float32 getViewportScale() const;

    /*!
     Sets the viewport scale from a viewport meta element's name and value
     pairs, with W the application's width in pixels and S the screen scale:
     the page becomes c units wide, c starting at W; "width" sets c to W / S
     for "device-width", else to its leading number when above 0;
     "initial-scale" v > 0 sets c = W / (S v); "minimum-scale" and
     "maximum-scale" v > 0 bound c below and above by W / (S v). The scale is
     W / c. Without an application width nothing changes (logged).
    */
    void applyViewportMeta(const std::unordered_map<std::string, std::string>& pairs);

    /*! Reads the screen scale of the application's system information again (1.0 until then). */
    void updateScreenScale();

    /*! Adds listener to those told before the global context ends; adding it twice keeps one entry. */
    void addContextDestroyListener(ContextDestroyListener* listener);

    /*! Removes listener; one that is not there does nothing. */
    void removeContextDestroyListener(ContextDestroyListener* listener);

    /*!
     What ending the global context does first: tells every destroy listener
     contextDestroyed, over a copy of the set, skipping those that an earlier
     listener removed meanwhile; then empties the set.
    */
    void notifyContextDestroyListeners();

    // ---- The scene renderer, touches and clicks -------------------------------------------------
    // (kept in one block, apart from the global context's life cycle)

    /*!
     Makes the scene renderer of body's tree, ticking timeline, replacing the
     one held. When there was one already (the context is being initialised
     again), the new one is initialised at once with the application's width
     and height in pixels; the first one waits for the script service to
     initialise it. Initialising the global context calls it.
    */
    void createSceneRenderer(const std::shared_ptr<WebKitVirtualTimeline>& timeline, const SPWebKitNode& body);

    /*! The scene renderer; empty before the first createSceneRenderer. */
    SPWebKitSceneRenderer getSceneRenderer() const;

    /*! Drops the scene renderer, for a host whose GL context ends before the program does. */
    void releaseSceneRenderer();

    /*! Flushes and clears the screen through the scene renderer, when there is one: ending the global context does. */
    void clearScene();

    /*!
     The touch phases of one native touch event: each touch's position is
     converted in place from view points to page units (x times the screen
     scale divided by the viewport scale, the same for y, its tap count
     kept, so that its previous position is the unconverted one); then the
     touches are routed from the body down the tree as "touchstart",
     "touchmove", "touchend" or "touchcancel". Nothing is thrown; a failure
     is logged.
    */
    void dispatchTouchStart(const std::vector<com::tessarine::core::input::SPTouch>& touches);
    void dispatchTouchMove(const std::vector<com::tessarine::core::input::SPTouch>& touches);
    void dispatchTouchEnd(const std::vector<com::tessarine::core::input::SPTouch>& touches);
    void dispatchTouchCancel(const std::vector<com::tessarine::core::input::SPTouch>& touches);

    /*! A single or double tap at point (view points), converted as touches are and hit-tested from the window down as "click" or "dblclick". */
    void dispatchClick(const com::tessarine::core::Point2D& point);
    void dispatchDoubleClick(const com::tessarine::core::Point2D& point);

    /*! The window node and all its descendants forget their touches, sending no event. */
    void forgetActiveTouches();

    // ---- End of the scene renderer, touches and clicks ------------------------------------------

private:
    WebKitContext();

    // The touches converted to page units and routed from the body as type.
    void dispatchTouches(const std::vector<com::tessarine::core::input::SPTouch>& touches, const char* type);
    // The tap converted to page units and hit-tested from the window as type.
    void dispatchTap(const com::tessarine::core::Point2D& point, const char* type);
    // From view points to page units.
    com::tessarine::core::Point2D toPageUnits(const com::tessarine::core::Point2D& point) const;

    // Evaluates script, reporting as evaluateJavaScript does; the result, or null after a failure.
    JSValueRef evaluate(const std::string& script, const std::string& tag, const std::string& file,
                        bool withSourceName, com::tessarine::core::SPError* error);
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    JSGlobalContextRef globalContext;
    uint64 generation;
    float32 viewportScale;
    float32 screenScale;
    std::unordered_map<ContextDestroyListener*, ContextDestroyListener*> destroyListeners;
    std::map<std::string, core::JSAbstractObject*> tagClasses;
    const std::set<std::string> inertTags;
    std::shared_ptr<TiXmlDocument> xhtmlDocument;
    // The scene renderer, touches and clicks.
    SPWebKitSceneRenderer sceneRenderer;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
