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
#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/WebKitNode.h"

class TiXmlDocument;
class TiXmlElement;

namespace com {
namespace tessarine {
namespace service {
namespace js {

class ContextDestroyListener;
class WebKitVirtualTimeline;

namespace core {
class JSAbstractObject;
}

/*!
 @class WebKitContext
 The single global script context of the game. It owns the engine's context
 group and global context, whose global object is the window, registers the
 binding classes, owns the virtual timeline, evaluates scripts, builds pages
 and tells the native holders of engine values when the context ends.

 Life cycle: initGlobalContext makes the context; endGlobalContext tells the
 destroy listeners, releases the classes, the window node, the context and
 the group (the last finalizers run then, and the context already reads as
 gone to them), destroys the class singletons and restarts the audio system;
 resetGlobalContext does both. No engine context exists before the first
 initGlobalContext, which needs the application's platform layer.

 Every change of the global context starts a new generation. Native holders
 of engine values record the generation they were made in and leave the
 engine alone once it has passed: after a reset the old values belong to a
 context that no longer exists.

 A process-wide singleton, made on first use and never destroyed. Main thread only.
*/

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
     Makes the context group and the global context, whose global object is
     a window (the window class), then registers every binding class in its
     fixed order: exports its constructor and records the class of its tag.
     Resets the viewport scale to 1.0, reads the screen scale and makes a new
     virtual timeline. Throws IllegalStateException "Trying to initialize and
     already initialized JS Context" when initialised already (the context
     stays as it was).
    */
    void initGlobalContext();

    /*!
     Ends the global context: clears the timeline, tells the destroy
     listeners (see notifyContextDestroyListeners), releases the class
     handles from the last to the first, drops the window's own properties
     (the game's references), releases the window node, the global context
     and the group, destroys the class singletons and stops and starts the
     audio system. Throws IllegalStateException "Trying to end a not
     initialized JS Context" when not initialised.
    */
    void endGlobalContext();

    /*! endGlobalContext, then initGlobalContext. */
    void resetGlobalContext();

    /*! True between initGlobalContext and endGlobalContext. */
    bool isInitialized() const;

    /*! The virtual timeline of the current (or last) global context; empty before the first one. */
    std::shared_ptr<WebKitVirtualTimeline> getVirtualTimeline() const;

    /*!
     The page-loaded sequence, after the page's scripts ran: the document
     becomes "interactive", then "complete" (each dispatching
     "readystatechange"), the body's "onload" attribute runs as a script,
     then "DOMContentReady", "DOMContentLoaded" and "load" are dispatched on
     the document and then on the window. A native exception is logged as
     "Native Exception performing onload callback: %s".
    */
    void runOnLoad();

    /*! Halts the frame loop (the application's GL context) and pauses the virtual timeline. */
    void pause();

    /*! Restarts the frame loop and resumes the virtual timeline. */
    void resume();

    /*! The generation of the current global context; it changes whenever a global context begins or ends. */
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

    /*! The scene size in screen pixels, as the scene renderer reports it; (0, 0) until it does. */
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

private:
    WebKitContext();

    // Makes context the current global context (null: none) and starts a new generation.
    void setGlobalContext(JSGlobalContextRef context);
    // Exports binding's constructor and records it as the maker of its tag (a later class of a tag replaces one
    // before).
    void registerBindingClass(core::JSAbstractObject* binding);
    // Stops and starts the application's audio system, when it has one.
    void restartAudioSystem();

    // Evaluates script, reporting as evaluateJavaScript does; the result, or null after a failure.
    JSValueRef evaluate(const std::string& script, const std::string& tag, const std::string& file,
                        bool withSourceName, com::tessarine::core::SPError* error);
    WebKitContext(const WebKitContext&) = delete;
    WebKitContext& operator=(const WebKitContext&) = delete;

    bool initialized;
    JSGlobalContextRef globalContext;
    JSContextGroupRef contextGroup;
    uint64 generation;
    std::shared_ptr<WebKitVirtualTimeline> virtualTimeline;
    std::vector<core::JSAbstractObject*> classes;
    com::tessarine::core::Dimension2D screenSize;
    float32 viewportScale;
    float32 screenScale;
    std::unordered_map<ContextDestroyListener*, ContextDestroyListener*> destroyListeners;
    std::map<std::string, core::JSAbstractObject*> tagClasses;
    const std::set<std::string> inertTags;
    std::shared_ptr<TiXmlDocument> xhtmlDocument;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
