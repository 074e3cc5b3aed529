#ifndef COM_TESSARINE_SERVICE_JS_WEBKITCONTEXT_H
#define COM_TESSARINE_SERVICE_JS_WEBKITCONTEXT_H

#include <JavaScriptCore/JavaScript.h>

#include <boost/function.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/input/Touch.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/util/MemoryBudget.h"
#include "com/tessarine/core/util/StringEncoding.h"
#include "com/tessarine/service/js/CollectionBeforeRefusal.h"
#include "com/tessarine/service/js/JavaScriptExtension.h"
#include "com/tessarine/service/js/WaitingRoom.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"

class TiXmlDocument;
class TiXmlElement;

namespace com {
namespace tessarine {
namespace service {
namespace js {

class ContextDestroyListener;
class WebKitVirtualTimeline;

namespace ext {
class JSExtensionInjected;
}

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
     audio system. The injected extension objects are withdrawn before the
     destroy listeners are told. Throws IllegalStateException "Trying to end
     a not initialized JS Context" when not initialised.
    */
    void endGlobalContext();

    /*! endGlobalContext, initGlobalContext, then injectExtensions. */
    void resetGlobalContext();

    /*! True between initGlobalContext and endGlobalContext. */
    bool isInitialized() const;

    /*! The virtual timeline of the current (or last) global context; empty before the first one. */
    std::shared_ptr<WebKitVirtualTimeline> getVirtualTimeline() const;

    /*!
     The memory a game may hold in canvas targets, images, WebGL textures and
     WebGL buffers, for all its global contexts: what would go past it is
     refused before it is allocated. Any thread (the budget is locked); its
     limit is set by the program before the game starts.
    */
    com::tessarine::core::util::MemoryBudget& getMemoryBudget();

    /*!
     Makes charge hold bytes of the memory budget (MemoryBudget::take). When
     the budget has no room, the engine first collects the global context's
     garbage, whose canvases and pictures then give their bytes back, and
     the take is tried once more, when the game's script ran since the last
     collection and collections that gave nothing have not taken too much
     of the game's time (CollectionBeforeRefusal). Main thread.
    */
    bool takeMemory(uint64 bytes, com::tessarine::core::util::MemoryBudget::Charge& charge);

    /*!
     takeMemory for a request that can wait for its answer (a picture's
     load), through the waiting room of the current global context
     (WaitingRoom::admit): GRANTED or REFUSED at once, into charge, or WAIT,
     and then told its answer by a later frame (WaitingRoom::Request::answered).
     Without a global context, the budget answers at once. Main thread.
    */
    CollectionBeforeRefusal::Answer takeMemoryOrWait(WaitingRoom::Request request,
                                                     com::tessarine::core::util::MemoryBudget::Charge& charge);

    /*! What the requests that wait for room hold together (WaitingRoom::getHeldBytes). */
    uint64 getWaitingRoomUsed() const;

    /*! How many requests wait for room. */
    size_t getWaitingRequestCount() const;

    /*!
     allocate(), tried once more after a collection as takeMemory tries, for
     an allocation that works out its request (the object it charges) anew
     each time. Main thread.
    */
    bool retryAfterCollection(const std::function<bool()>& allocate);

    /*! How many collections the memory budget forced in the current global context. */
    uint64 getForcedCollectionCount() const;

    /*!
     Held while the host runs the game's script (a script evaluated, a
     callback called): whatever the script held may become garbage, and the
     budget requests made meanwhile are the script's, made after it ran.
     Nests. Main thread.
    */
    class ScriptEntry {
    public:
        ScriptEntry();
        ~ScriptEntry();
        ScriptEntry(const ScriptEntry&) = delete;
        ScriptEntry& operator=(const ScriptEntry&) = delete;

    private:
        WebKitContext* const context;
    };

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
     Builds a page's XHTML under the window node: parses it, then builds the
     children of its "html" element. The parsed document is kept until the
     next call. A parse error, text that cannot be read as markup, and
     elements nested too deep to be read (XMLTextParser) are logged as "Error
     parsing xhtml document: %s" with the reason, after the page's name when
     one is given; what parsed is built.
    */
    void evaluateXHTMLDocument(const std::string& xhtml, const std::string& pageName = std::string());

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

    // ---- Resource loading: the page's base location and the loads relative to it ----

    /*! Called with the bytes of an asynchronous load, or with empty data and the error of a failed one. */
    typedef boost::function<void(const com::tessarine::core::SPData&, const com::tessarine::core::SPError&)>
        LoadResourceAsyncCallback;
    /*! Called with the text and encoding of an asynchronous text load, and its error (empty on success). */
    typedef boost::function<void(const std::string&, com::tessarine::core::util::StringEncoding,
                                 const com::tessarine::core::SPError&)>
        LoadResourceStringAsyncCallback;

    /*! The page address the script service loaded; kept as given. */
    void setLocationURL(const std::string& url);
    const std::string& getLocationURL() const;

    /*!
     The path part of the page location: with a URL base, the location without
     its origin (the base root); with a local base, the base folder from its
     first "/" on, or the whole folder when it has none. Empty when the
     location does not begin with the URL base's origin.
    */
    std::string getLocationPathname() const;

    /*!
     The origin of the page location: its text up to the first "/" after
     "://" (the whole text when there is none), or the same of the base folder
     when no location was given. Meant for pages loaded from a URL.
    */
    std::string getLocationOrigin() const;

    /*!
     Sets the base of every relative address: a URL (of the scheme http,
     https, ftp or file) or a folder inside the storage kind. The base folder
     ends in "/"; the base root is a URL's origin or a folder's first segment,
     which addresses beginning with "/" are resolved against. The base
     survives the ending and resetting of the global context.
    */
    void setBaseLocation(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path);
    com::tessarine::core::io::FileSystem::StorageType getStorageType() const;
    /*! 1 when the base is a URL, else 0. */
    int32 getBaseLocationType() const;

    /*! The password of the ".cdf" twins of text files; empty (the default) reads no twin. */
    void setDecipherKey(const std::string& key);
    const std::string& getDecipherKey() const;

    /*! Removes everything up to and including the first "rodudedudiradoziz", the local pseudo host. */
    static void stripLocalHost(std::string& text);

    /*!
     Cuts text at its first "?", then removes one "/" of its first "//" (only
     the first: "a//b//c" becomes "a/b//c").
    */
    static void normalizeLocalPath(std::string& text);

    /*!
     The address (pseudo host removed) as a full URL or a full local file
     path: a URL stays itself; with a URL base it is resolved against the
     base root when it begins with "/", else against the base folder; with a
     local base it is the storage root joined with the base root or folder
     and the address, normalised.
    */
    std::string resolveResourcePath(const std::string& address);

    /*!
     Where a local load reads path (pseudo host removed): a URL, or any
     address under a URL base, comes back as a URL with the kind
     EXTERNAL_STORAGE; otherwise the kind is the base's and the path the base
     root (for "/...") or folder joined with the address, normalised,
     relative to the storage root.
    */
    void resolveLocalResource(com::tessarine::core::io::FileSystem::StorageType& storage, std::string& path);

    /*! Where a game's address leads: a network URL, or a file inside one of the game's storage roots. */
    struct ResourceTarget {
        /*!
         Fetched over the network: url. Otherwise the file at path inside
         storage; url is then the "file:" URL that named it, if one did.
        */
        bool isNetwork = false;
        std::string url;
        com::tessarine::core::io::FileSystem::StorageType storage = com::tessarine::core::io::FileSystem::APP_STORAGE;
        std::string path;
    };

    /*!
     Where every load of the game finds address (pseudo host removed): an
     http, https or ftp URL, or any address under such a base, is fetched;
     everything else names a file, which is read only inside the game's
     storage roots. A page-relative or absolute address is resolved as
     resolveLocalResource does, then percent-decoded; a "file:" URL (given,
     or resolved against a "file:" base) names the file at its decoded path,
     which must lie in one of the storage roots. Either way the file is
     confined to its root, links resolved (io::StorageConfinement). Throws
     the refusal, an IllegalArgumentException naming the path.
    */
    ResourceTarget locateResource(const std::string& address);

    /*! The web copier's file of url: "webcopier/" and url without the base folder and query, in INTERNAL_STORAGE. */
    std::string cookWebCopyFileName(const std::string& url);

    /*!
     The bytes of address. A URL (or any address under a URL base) is fetched
     with a synchronous GET (10 s time-out) that must answer 200; a local path
     is read from the resource manager, else from the file system. A failure
     is logged as "GET RESOURCE '%s': %s" and thrown as IllegalStateException
     with the error's message: "File not found" for a missing local file.
     Main thread only.
    */
    com::tessarine::core::SPData loadResource(const std::string& address);

    /*!
     The text of address in the encoding the string utilities detect, which
     is written to encodingOut unless it is null. With a decipher key, a local
     file's ".cdf" twin is read and deciphered instead when it exists (a twin
     that does not decipher is logged and used as read). With warnEncoding,
     an encoding other than UTF-8, -16 or -32 is warned about. Fails as
     loadResource does. Main thread only.
    */
    std::string loadResourceString(const std::string& address, bool warnEncoding,
                                   com::tessarine::core::util::StringEncoding* encodingOut);

    /*!
     loadResource without blocking: a network load calls back at its end; a
     local file is read at once and the callback posted to the next main-loop
     pass. Never throws: a failure is logged as loadResource logs it and
     reaches the callback as an Error (code 0 "File not found" for a missing
     local file, the status for an HTTP status other than 200). Main thread only.
    */
    void loadResourceAsync(const std::string& address, const LoadResourceAsyncCallback& callback);

    /*!
     loadResourceString without blocking, as loadResourceAsync. A network
     answer's text is handed over also when its status is an error; only
     network texts are warned about here.
    */
    void loadResourceStringAsync(const std::string& address, const LoadResourceStringAsyncCallback& callback,
                                 bool warnEncoding);

    /*! The end of a network loadResourceAsync: the callback with the data, or the logged error. */
    void loadResourceAsyncResponseReceived(const std::string& address, const LoadResourceAsyncCallback& callback,
                                           const com::tessarine::core::net::SPXMLHttpRequest& request);

    /*! The end of a network loadResourceStringAsync: the callback with the text, its encoding and the error. */
    void loadResourceStringAsyncResponseReceived(const std::string& address, bool warnEncoding,
                                                 const LoadResourceStringAsyncCallback& callback,
                                                 const com::tessarine::core::net::SPXMLHttpRequest& request);

    /*!
     Logs the warning "It's recommended to use utf8 or utf16 encoding. Loaded
     '%s' with '%s' encoding." for any encoding but UTF-8, Unicode, UTF-16BE,
     UTF-16LE, UTF-32BE and UTF-32LE.
    */
    void showEncodingWarning(const std::string& address, com::tessarine::core::util::StringEncoding encoding);

    // ---- End of resource loading ----

    // ---- The scene renderer, touches and clicks -------------------------------------------------
    // (kept in one block, apart from the global context's life cycle)

    /*!
     Makes the scene renderer of body's tree, ticking timeline, replacing the
     one held. When there was one already (the context is being initialised
     again), the new one is initialised at once with the application's width
     and height in pixels; the first one waits for the script service to
     initialise it. Without the application's GL context there is nothing to
     draw on: no renderer is kept. Initialising the global context calls it.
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

    /*!
     Nodes count here the touches they capture (change > 0) and let go
     (change < 0), so that a node leaving the tree walks its subtree for
     captured touches only while some node holds one.
    */
    void countCapturedTouches(int64 change);

    /*! Whether some node holds a captured touch. */
    bool anyTouchCaptured() const;

    // ---- End of the scene renderer, touches and clicks ------------------------------------------

    // ---- Native extensions under the global "ext" object ----------------------------------------

    /*!
     Registers extension (not empty) for injection: it survives the ending of
     the global context and is injected again into each new one.
    */
    void addJavaScriptExtension(const SPJavaScriptExtension& extension);

    /*!
     Exposes every registered extension, in registration order, under its
     name on the global "ext" object: makes its extension object, calls its
     extensionInit and adds the object to its delegates. Does nothing when
     the extensions are injected already or none is registered. An extension
     that fails to initialise is logged and left out.
    */
    void injectExtensions();

    /*! Tells each injected extension object, in order, to deliver the events it queued while the game loaded. */
    void setExtensionsReady();

    // ---- End of native extensions ---------------------------------------------------------------

private:
    WebKitContext();

    // Makes context the current global context (null: none) and starts a new generation.
    void setGlobalContext(JSGlobalContextRef context);
    // Exports binding's constructor and records it as the maker of its tag (a later class of a tag replaces one
    // before).
    void registerBindingClass(core::JSAbstractObject* binding);
    // Stops and starts the application's audio system, when it has one.
    void restartAudioSystem();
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

    bool initialized;
    JSGlobalContextRef globalContext;
    JSContextGroupRef contextGroup;
    uint64 generation;
    std::shared_ptr<WebKitVirtualTimeline> virtualTimeline;
    com::tessarine::core::util::MemoryBudget memoryBudget;
    // Made with each global context, whose garbage it has collected.
    std::unique_ptr<CollectionBeforeRefusal> collectionBeforeRefusal;
    // Where the requests wait that collectionBeforeRefusal lets wait; made with it. Shared with the timeline's task
    // that passes through it each frame, which holds it only while it runs.
    std::shared_ptr<WaitingRoom> waitingRoom;
    bool waitingRoomPassPosted = false;
    // Entries into the game's script (ScriptEntry) so far, and those not left yet.
    uint64 scriptRuns = 0;
    uint32 scriptDepth = 0;
    std::vector<core::JSAbstractObject*> classes;
    float32 viewportScale;
    float32 screenScale;
    std::unordered_map<ContextDestroyListener*, ContextDestroyListener*> destroyListeners;
    std::map<std::string, core::JSAbstractObject*> tagClasses;
    const std::set<std::string> inertTags;
    std::shared_ptr<TiXmlDocument> xhtmlDocument;

    // ---- Resource loading ----
    bool isURL(const std::string& text) const;
    // A new request for url with the resource loads' settings, opened for a GET.
    com::tessarine::core::net::SPXMLHttpRequest openRequest(const std::string& url, bool async, int32 cachePolicy);
    // Starts an asynchronous GET of url whose end calls completion; the error when it cannot start.
    com::tessarine::core::SPError startAsynchronousRequest(
        const std::string& url,
        const boost::function<void(const com::tessarine::core::net::SPXMLHttpRequest&)>& completion);
    // The bytes of a local resource, or the error of reading them (code 0, "File not found" when missing).
    com::tessarine::core::SPData readLocalData(com::tessarine::core::io::FileSystem::StorageType storage,
                                               const std::string& path, bool askResourceManager,
                                               com::tessarine::core::SPError& error);
    // The text of the local file of target (address as the game wrote it), its ".cdf" twin deciphered when there
    // is a key and a twin.
    std::string readLocalText(const std::string& address, const ResourceTarget& target,
                              com::tessarine::core::util::StringEncoding& encoding,
                              com::tessarine::core::SPError& error);
    // Logs "GET RESOURCE '%s': %s" and throws the error's message as IllegalStateException.
    static void failLoad(const std::string& address, const com::tessarine::core::SPError& error);

    std::string baseFolder;
    std::string baseRoot;
    com::tessarine::core::io::FileSystem::StorageType storageType = com::tessarine::core::io::FileSystem::APP_STORAGE;
    bool baseIsURL = false;
    std::string locationURL;
    std::string decipherKey;
    // No operation turns the web copier on; kept so that the setting has one place.
    bool webCopierEnabled = false;
    // ---- End of resource loading ----

    // The scene renderer, touches and clicks.
    SPWebKitSceneRenderer sceneRenderer;
    int64 capturedTouchCount = 0;

    // ---- Native extensions ----
    // Each injected extension's extensionEnd, then its removeExtensionDelegate; empties the injected list.
    void withdrawExtensions();

    std::vector<SPJavaScriptExtension> extensions;
    std::vector<std::shared_ptr<ext::JSExtensionInjected>> injectedExtensions;
    // ---- End of native extensions ----
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
