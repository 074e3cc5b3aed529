#ifndef COM_TESSARINE_SERVICE_JS_EXT_APPLICATIONJSEXTENSIONWEBVIEW_H
#define COM_TESSARINE_SERVICE_JS_EXT_APPLICATIONJSEXTENSIONWEBVIEW_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/service/js/ApplicationJSExtension.h"
#include "com/tessarine/service/js/JavaScriptServiceListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class JavaScriptServiceWebView;

namespace ext {

/*!
 @class ApplicationJSExtensionWebView
 The application extension of the web-view script service, made by that
 service for itself. Before ApplicationJSExtension it answers what a page in
 the service's web view needs: "show" (fitted, or in the frame x, y, width,
 height given as four numbers), "hide", "loadPath" and "loadURL" (a path
 resolved against the page's base location, or with a storage name as
 given: "APP_STORAGE", "INTERNAL_STORAGE", "EXTERNAL_STORAGE",
 "TEMPORARY_STORAGE", any other name the first), "reload",
 "setLogForwardCalls", and "forward": script text run in the service's
 bridge service, logged ("LOGGING FORWARD CALL IN THE WEBVIEW -> <text>")
 while asked until the next page load. The bridge service's page loads and
 failures reach the page as "forwardpageload" (that service's URL) and
 "forwardpagefail" (the error's message).

 "loadPath", "loadURL" and "forward" need an argument (and "forward" a
 bridge service): without, ApplicationJSExtension answers them, which ends
 in "Unknown functionName".

 Registered by name but not creatable by it. Main thread only.
*/
class ApplicationJSExtensionWebView : public ApplicationJSExtension, public JavaScriptServiceListener {
    QPLX_CLASS_OBJECT
public:
    /*! service: the service that made the extension. */
    explicit ApplicationJSExtensionWebView(const std::shared_ptr<JavaScriptServiceWebView>& service);
    ~ApplicationJSExtensionWebView() override;

    com::tessarine::core::SPObject makeCall(const std::string& functionName, const Arguments& arguments,
                                            com::tessarine::core::SPError& error) override;
    /*!
     "forward" with an argument and a bridge service runs the text there and
     calls back with [result text, error] (the error null when none);
     everything else as ApplicationJSExtension.
    */
    void makeCallAsync(const std::string& functionName, const Arguments& arguments,
                       com::tessarine::core::SPError& error) override;
    /*! Stops logging forward calls and listens to the bridge service (once), then as ApplicationJSExtension. */
    void extensionInit() override;
    /*! Stops logging forward calls and listening to the bridge service, then as ApplicationJSExtension. */
    void extensionEnd() override;
    /*! The service's resolution of address against the page's base location. */
    void resolveWebDialogPath(const std::string& address, com::tessarine::core::io::FileSystem::StorageType& storage,
                              std::string& path) override;

    /*! "forwardpageload" with service's URL. */
    void pageLoaded(const SPJavaScriptService& service) override;
    /*! "forwardpagefail" with the error's message. */
    void pageFailed(const SPJavaScriptService& service, const com::tessarine::core::SPError& error) override;

    /*! Whether forward calls are logged. */
    bool isLoggingForwardCalls() const;

private:
    // A function of this class: fills result and answers true, or answers false to leave the name to the base.
    typedef bool (ApplicationJSExtensionWebView::*Handler)(const Arguments&, com::tessarine::core::SPObject&);
    static const std::map<std::string, Handler>& handlers();

    bool show(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool hide(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool loadPath(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool reload(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool forward(const Arguments& arguments, com::tessarine::core::SPObject& result);
    bool setLogForwardCalls(const Arguments& arguments, com::tessarine::core::SPObject& result);

    // The bridge service of the service; empty without one.
    SPJavaScriptService bridgedService() const;

    // Weak: the service keeps its extensions, so a strong pointer back would keep both for ever.
    std::weak_ptr<JavaScriptServiceWebView> service;
    bool logForwardCalls;
};

typedef std::shared_ptr<ApplicationJSExtensionWebView> SPApplicationJSExtensionWebView;

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
