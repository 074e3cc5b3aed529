#ifndef COM_TESSARINE_SERVICE_JS_WEBDIALOGHANDLER_H
#define COM_TESSARINE_SERVICE_JS_WEBDIALOGHANDLER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/WebView.h"
#include "com/tessarine/core/gui/WebViewListener.h"
#include "com/tessarine/core/io/FileSystem.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class ApplicationJSExtension;

/*!
 @class WebDialogHandler
 One web dialog of the application extension: a web view shown above the
 game, whose page the game's script drives by id. Scripts given before the
 page has loaded run once it has, and again after every later load of it.
 The page closes the dialog with PevrixJS.WebDialog.close().

 A closed dialog, or one whose page failed to load, calls its close callback
 (with no argument, or with the failure's message and signed code) and leaves its owner's
 dialogs; it stays alive until the method that let it go returns. Going away,
 it hides its view unless closed and ends the view. Main thread only; owned
 by a shared pointer, held by its owner's dialogs.
*/
class WebDialogHandler : public com::tessarine::core::Object, public com::tessarine::core::gui::WebViewListener {
    QPLX_CLASS_OBJECT
public:
    /*! The dialog id and the extension that made it, which must outlive it. Call init next. */
    WebDialogHandler(int32 id, ApplicationJSExtension& owner);
    ~WebDialogHandler() override;

    /*!
     Makes the web view through the application's GUI creator, listens to it,
     asks to be shown on top and binds "PevrixJS.WebDialog" with its "close".
     Throws what the GUI creator throws.
    */
    void init();

    /*!
     Shows the dialog and loads path: as a URL when it is a valid one or
     begins with a scheme of its own ("data:"), else as a file of storage.
    */
    void show(com::tessarine::core::io::FileSystem::StorageType storage, const std::string& path);
    /*!
     Fails the dialog with refusal and code (by default as a load the view
     refused fails it, WebView::REFUSED_LOAD_CODE), on a later pass: for an
     address that leads nowhere a page may come from, or a dialog past the
     bound of open ones, before the view is asked. Shows nothing. A later
     show or a close comes first.
    */
    void refuse(const std::string& refusal,
                int32 code = com::tessarine::core::gui::WebView::REFUSED_LOAD_CODE);
    /*! Hides the dialog, calls the close callback without arguments and leaves the owner. */
    void close();
    /*! Whether show was called and the dialog has not closed or failed since. */
    bool isShown() const;
    /*! Runs script in the page now once it has loaded, else when it has. */
    void evaluate(const std::string& script);
    /*! The callback of the next close or load failure; empty for none. */
    void setCloseCallback(const com::tessarine::core::SPFunction& callback);

    /*!
     Stops listening to the web view. The view keeps its listeners by shared
     pointer, so a dialog let go by its owner must be detached to go away.
    */
    void detach();

    int32 getId() const;

    // ---- WebViewListener ----

    void loadStarted(const com::tessarine::core::gui::SPWebView& webView) override;
    /*! Shows the dialog again and runs every script given before, in order. */
    void loadFinished(const com::tessarine::core::gui::SPWebView& webView) override;
    /*!
     Hides the dialog, calls the close callback with [the error as a script
     object: "message", and "code" as the signed number it is] and leaves the
     owner.
    */
    void loadFailed(const com::tessarine::core::gui::SPWebView& webView,
                    const com::tessarine::core::SPError& error) override;

private:
    // Hides the view, calls the close callback with arguments and leaves the owner.
    void finish(const com::tessarine::core::Function::Arguments& arguments);

    int32 id;
    bool shown;
    bool closed;
    bool loaded;
    // Counts the shows: a refusal reported later is of the last one only.
    uint64 shows = 0;
    ApplicationJSExtension& owner;
    com::tessarine::core::gui::SPWebView webView;
    std::vector<std::string> pendingScripts;
    com::tessarine::core::SPFunction closeCallback;
};

typedef std::shared_ptr<WebDialogHandler> SPWebDialogHandler;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
