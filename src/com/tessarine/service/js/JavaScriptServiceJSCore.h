#ifndef COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICEJSCORE_H
#define COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICEJSCORE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/input/GestureListener.h"
#include "com/tessarine/core/input/TouchListener.h"
#include "com/tessarine/core/util/Timer.h"
#include "com/tessarine/service/debug/DebugService.h"
#include "com/tessarine/service/js/AbstractJavaScriptService.h"
#include "com/tessarine/service/js/FrameRateFigure.h"
#include "com/tessarine/service/js/StartFileCandidates.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitContext;

/*!
 @class JavaScriptServiceJSCore
 The configured service that runs a game on the embedded script engine. It
 owns no script context: it drives the single global context (WebKitContext)
 and its scene renderer. It loads a game from a file, a folder or a URL,
 renders a frame on every application tick while a game runs, hands touches
 and taps to the page, tells the page of rotations and layouts, and asks the
 page (or the user) whether the application may finish.

 Settings ("data"): "scaleMode" (Number: 0 fill, 1 aspect fit, 2 aspect fill
 as the default scale mode of image and canvas nodes; anything else keeps no
 scaling), "forceMusic" (Array of names for the audio binding), "decipher"
 (String: the password of the game's ".cdf" files).
 Attributes (set): "debugService", "debugType", "bridgeJavaScriptService",
 "extension" and "webglScreenCanvasMode".

 The service listens to the application's touches and taps from the end of
 a game load until end. Main thread only; it must be owned by a shared
 pointer.
*/
class JavaScriptServiceJSCore : public AbstractJavaScriptService,
                                public com::tessarine::core::framework::Service,
                                public com::tessarine::core::framework::ApplicationListener,
                                public com::tessarine::core::input::TouchListener,
                                public com::tessarine::core::input::GestureListener,
                                public com::tessarine::core::gui::MessageBoxListener {
    QPLX_CLASS_OBJECT
public:
    JavaScriptServiceJSCore();
    ~JavaScriptServiceJSCore() override;

    // ---- Service ----

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*!
     Makes the frame timer, applies "scaleMode", "forceMusic" and "decipher"
     and initialises the global context. A setting of the wrong class throws
     the ServiceContext's IllegalArgumentException.
    */
    void init(const com::tessarine::core::framework::SPServiceContext& context) override;
    /*!
     Ends the global context and stops listening to touches and taps. Throws
     IllegalStateException "Trying to end JavaScriptServiceJSCore with non
     initialized state" before init.
    */
    void end() override;
    /*! Becomes an application listener (once). */
    void dependenciesSolved(const com::tessarine::core::framework::SPServiceContext& context) override;

    // ---- Object ----

    /*!
     Takes an attribute: "debugService" (a DebugService or null; anything
     else is stored as null, then IllegalArgumentException), "debugType" (a
     Number; others ignored), "bridgeJavaScriptService" (a JavaScriptService,
     which is told of this service in turn; anything else is stored as null,
     then IllegalArgumentException), "extension" (a JavaScriptExtension,
     appended; anything else is logged and dropped), "webglScreenCanvasMode"
     (a Number for the canvas binding; others ignored). Any other name throws
     IllegalArgumentException "The given '<name>' attributeName is unknown.".
    */
    void set(const std::string& attributeName, const com::tessarine::core::SPObject& value) override;
    /*! "webglScreenCanvasMode": the canvas binding's mode as an Int32; other keys as Object::get. */
    com::tessarine::core::SPObject get(const std::string& key) const override;

    // ---- JavaScriptService ----

    void evaluateJavaScript(const std::string& script) override;
    std::string evaluateJavaScriptWithResult(const std::string& script) override;
    /*!
     With a callback: evaluates at once and posts the callback, with the
     result's text and the error, to a later pass of the main loop. Without:
     as evaluateJavaScript.
    */
    void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) override;
    void loadFromTemporaryStorage(const std::string& path) override;
    /*!
     The game load. A running game is cleared and its context reset first;
     then the path (local pseudo host removed) becomes the location, its
     base location is set (a URL, a folder itself, or a file's folder), the
     custom fonts of a local folder and its "fonts" folder are loaded, the
     start file is chosen and loaded (an HTML page through Tidy, or script
     files), the page's load step runs, the service listens to the input,
     the extensions deliver their queued events, the service listeners hear
     that the page loaded, and the game counts as running. What cannot be
     loaded or run is logged; failures of the steps around it reach the
     caller.
    */
    void loadFromPath(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path) override;
    /*! Resets the global context; no game runs afterwards. */
    void reset() override;
    void show() override;
    void show(const com::tessarine::core::Rectangle& frame) override;
    void hide() override;
    /*! Hands a non-null extension to the global context, which exposes it under "ext"; null is ignored. */
    void addJavaScriptExtension(const SPJavaScriptExtension& extension) override;
    void setBaseLocation(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path) override;
    /*!
     Calls the window's "onqplxappfinish" when the page has one and answers
     its result as a boolean (true without a result). Without one, pauses
     the game, shows the exit box and answers false: "Yes" asks the
     application to finish, "No" resumes the game.
    */
    bool shouldAppFinish() override;
    std::string getURL() override;
    void setOption(int32 option) override;
    /*! Allows or forbids "webgl" contexts of canvases. */
    void setWebGLEnabled(bool enabled) override;

    /*! A new application extension for this service. */
    SPJavaScriptExtension createApplicationJSExtension() override;
    /*! The service set as "bridgeJavaScriptService"; empty without one. */
    std::shared_ptr<JavaScriptService> getBridgeJavaScriptService() const;

    // ---- ApplicationListener ----

    /*! Initialises the scene renderer to the application's size and exposes the extensions. */
    void applicationLaunched(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationFinished(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationDeactivating(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationSuspended(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivatingFromSuspension(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivated(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    /*!
     While a game runs: renders the scene and, with a debug service, hands
     it the "fps" figure about once a second of frame time. Nothing leaves
     it: failures are logged as "Native Exception in render tick: ...".
    */
    void applicationTick(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    /*!
     10 (rotated): resizes the renderer and tells the page "orientationchange";
     11 (laid out): resizes it and tells the page "resize", and
     "orientationchange" when the size changed; 17: logs "Received memory
     warning" and collects garbage; 18: the page forgets its touches. Only
     once the context has a scene renderer; the page hears only while a game
     runs.
    */
    void applicationEvent(const com::tessarine::core::framework::SPApplicationEvent& event) override;

    // ---- TouchListener and GestureListener ----

    /*! Copies of the event's touches go to the page, converted to page units; failures are logged. */
    void touchesBegan(const com::tessarine::core::input::SPTouchEvent& event) override;
    void touchesMoved(const com::tessarine::core::input::SPTouchEvent& event) override;
    void touchesEnded(const com::tessarine::core::input::SPTouchEvent& event) override;
    void touchesCancelled(const com::tessarine::core::input::SPTouchEvent& event) override;
    /*! A "click" (or "dblclick") at the tap's position; failures are logged. */
    void onSingleTap(const com::tessarine::core::input::SPGestureEvent& event) override;
    void onDoubleTap(const com::tessarine::core::input::SPGestureEvent& event) override;

    // ---- MessageBoxListener ----

    /*! The exit box: button 0 asks the application to finish, any other resumes the game. */
    void messageBoxButtonPressed(const com::tessarine::core::gui::SPMessageBoxEvent& event) override;

    // ---- Loading steps ----

    /*!
     Loads the page fileName, tidies it into XHTML and builds it, running its
     scripts. A page that cannot be read, one holding a NUL character (read
     up to it), one that does not parse or nests too deep, or a standard
     exception while it is tidied or built, is logged naming the page; other
     exceptions reach the caller.
    */
    void loadParseAndEvaluateHTMLFileScripts(const std::string& fileName);
    /*! Registers every file of folder whose name ends in "ttf" (any case) with the font manager; failures are logged. */
    void loadCustomFonts(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& folder);
    /*!
     The page as XHTML (HTMLTidy); the input itself when Tidy cannot convert
     it. A page nesting too deep throws IllegalArgumentException.
    */
    std::string tidyHTMLToXHTML(const std::string& html);

    /*! True from the end of a game load until the next reset. */
    bool isGameRunning() const;

private:
    // The touch entry of one phase, for copies of the event's touches.
    typedef void (WebKitContext::*TouchDispatch)(const std::vector<com::tessarine::core::input::SPTouch>&);
    void deliverTouches(const com::tessarine::core::input::SPTouchEvent& event, TouchDispatch dispatch, const char* phase,
                        const char* unknownText);
    // The tap entry, for click and dblclick.
    void deliverTap(const com::tessarine::core::input::SPGestureEvent& event, bool doubleTap);
    // True when the global context exists and has a scene renderer.
    bool hasSceneRenderer() const;
    // The page's window dispatches type, when it has a timeline and a game runs.
    void tellWindow(const char* type);
    // The frame-rate figure for the debug service, after the frame has been rendered.
    void reportFrameRate();
    // Loads the chosen start file or the folder's scripts (step 10 of a load).
    void loadStartFile(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path, bool pathIsDirectory,
                       const StartFileCandidates& start);
    // Loads and evaluates one script file; false (logged) when it throws.
    bool evaluateScriptFile(const std::string& fileName);
    // The report that nothing can be executed, in the variant for the location.
    void reportNothingToExecute(bool pathIsDirectory) const;
    // Starts or stops listening to the application's touches and taps.
    void listenToInput(bool listen);

    bool initialized;
    bool gameRunning;
    WebKitContext* context;
    debug::SPDebugService debugService;
    std::vector<SPJavaScriptExtension> extensions;
    com::tessarine::core::util::SPTimer frameTimer;
    com::tessarine::core::framework::SPApplication application;
    std::shared_ptr<JavaScriptService> bridgeService;
    uint32 debugType;
    com::tessarine::core::gui::SPMessageBox exitBox;
    FrameRateFigure frameRate;
};

typedef std::shared_ptr<JavaScriptServiceJSCore> SPJavaScriptServiceJSCore;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
