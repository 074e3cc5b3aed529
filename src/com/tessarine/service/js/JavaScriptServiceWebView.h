#ifndef COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICEWEBVIEW_H
#define COM_TESSARINE_SERVICE_JS_JAVASCRIPTSERVICEWEBVIEW_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/gui/WebView.h"
#include "com/tessarine/core/gui/WebViewListener.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/debug/DebugService.h"
#include "com/tessarine/service/js/AbstractJavaScriptService.h"
#include "com/tessarine/service/js/WebViewExtension.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class JavaScriptServiceWebView
 The configured script service that runs a game's page in a web view of the
 GUI creator instead of on the embedded engine. The page reaches the native
 extensions as ext.<name> through one WebViewExtension each: its own
 application extension first, then the "extension" attributes in the order
 they came. Each finished page load calls every extension's extensionInit
 again; this service never ends an extension.

 Loading: a URL or a file is loaded as it is; any other path is a folder
 whose first "*.html" in byte order is loaded (nothing for a folder without
 one). The first load (or setBaseLocation) fixes the base location that the
 page's relative paths resolve against (resolvePath). Loading does not show
 the view; show does.

 Attributes (set): "debugService" (a DebugService), "bridgeJavaScriptService"
 (a JavaScriptService the page may forward script to), "extension" (a
 JavaScriptExtension; anything else is logged and dropped). A refused
 "debugService" or "bridgeJavaScriptService" has replaced the stored one
 when IllegalArgumentException is thrown.

 The bridge service is held weakly: it holds this service in turn, and both
 live in the service registry.

 The page and its view do nothing without a display beyond running the
 page's scripts (the platform's script-only page); no touch reaches it.
 Main thread only; must be owned by a shared pointer.
*/
class JavaScriptServiceWebView : public AbstractJavaScriptService,
                                 public com::tessarine::core::framework::Service,
                                 public com::tessarine::core::framework::ApplicationListener,
                                 public com::tessarine::core::gui::WebViewListener {
    QPLX_CLASS_OBJECT
public:
    JavaScriptServiceWebView();
    ~JavaScriptServiceWebView() override;

    // ---- Service ----

    uint32 getVersionMajor() override;
    uint32 getVersionMinor() override;
    uint32 getVersionRevision() override;
    std::string getVersion() override;
    /*! Makes the web view and listens to it. */
    void init(const com::tessarine::core::framework::SPServiceContext& context) override;
    /*!
     Stops listening to the web view, ends it and lets it go, with the
     extensions' page objects. Throws IllegalStateException "Trying to end
     JavaScriptServiceWebView with non initialized state" before init; a
     second end does nothing.
    */
    void end() override;
    /*! Becomes an application listener and exposes the application extension, then the configured ones. */
    void dependenciesSolved(const com::tessarine::core::framework::SPServiceContext& context) override;

    // ---- Object ----

    void set(const std::string& attributeName, const com::tessarine::core::SPObject& value) override;

    // ---- JavaScriptService ----

    void evaluateJavaScript(const std::string& script) override;
    std::string evaluateJavaScriptWithResult(const std::string& script) override;
    void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) override;
    void loadFromTemporaryStorage(const std::string& path) override;
    void loadFromPath(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path) override;
    /*! Moves every extension's page object to a new web view, which has no page yet, and ends the old view. */
    void reset() override;
    void show() override;
    /*! The view in frame (pixels), shown. */
    void show(const com::tessarine::core::Rectangle& frame) override;
    void hide() override;
    /*! Binds extension into the page; null is ignored. */
    void addJavaScriptExtension(const SPJavaScriptExtension& extension) override;
    /*!
     The base location: a URL up to and including its last "/" (with "/"
     appended when it has none past its "://"), or a local path as it is.
    */
    void setBaseLocation(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path) override;
    /*!
     Answers false at once and asks the page's window.onqplxappfinish (true
     without one). When the answer is true, goes back in the page's history
     when it can, otherwise shows the "Exit" box, whose "Yes" asks the
     application to finish.
    */
    bool shouldAppFinish() override;
    std::string getURL() override;
    void setOption(int32 option) override;
    /*! Only logs: a web view's page decides about WebGL itself. */
    void setWebGLEnabled(bool enabled) override;

    /*! A new ApplicationJSExtensionWebView of this service. */
    SPJavaScriptExtension createApplicationJSExtension() override;

    /*! The page's web view; empty after end. */
    com::tessarine::core::gui::SPWebView getWebView() const;
    /*! The "bridgeJavaScriptService"; empty without one. */
    SPJavaScriptService getBridgeJavaScriptService() const;
    /*!
     Resolves a path the page gave: a URL stays as it is (storage 2); with a
     URL base, resolved against it (storage 2); otherwise joined to the base
     path in the base's storage.
    */
    void resolvePath(com::tessarine::core::io::FileSystem::StorageType& storage, std::string& path);
    /*! The extensions' page objects, in the order they were exposed. */
    const std::vector<SPWebViewExtension>& getExtensionBridges() const;

    // ---- ApplicationListener: nothing is done ----

    void applicationLaunched(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationFinished(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationDeactivating(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationSuspended(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivatingFromSuspension(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivated(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationTick(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationEvent(const com::tessarine::core::framework::SPApplicationEvent& event) override;

    // ---- WebViewListener ----

    void loadStarted(const com::tessarine::core::gui::SPWebView& webView) override;
    /*! Every extension's extensionInit, then the service listeners hear that the page loaded. */
    void loadFinished(const com::tessarine::core::gui::SPWebView& webView) override;
    /*! The service listeners hear that the page failed. */
    void loadFailed(const com::tessarine::core::gui::SPWebView& webView,
                    const com::tessarine::core::SPError& error) override;

private:
    class ExitBox;

    // A new web view of the GUI creator.
    static com::tessarine::core::gui::SPWebView createWebView();
    // Shows the exit box unless the page can go back.
    void confirmExit();

    bool initialized;
    com::tessarine::core::gui::SPWebView webView;
    std::shared_ptr<debug::DebugService> debugService;
    std::vector<SPJavaScriptExtension> pendingExtensions;
    std::vector<SPWebViewExtension> extensionBridges;
    com::tessarine::core::io::FileSystem::StorageType baseStorage;
    std::string basePath;
    bool baseIsURL;
    std::weak_ptr<JavaScriptService> bridgeService;
    // The exit box shown last, kept until a button is pressed.
    std::shared_ptr<ExitBox> exitBox;
};

typedef std::shared_ptr<JavaScriptServiceWebView> SPJavaScriptServiceWebView;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
