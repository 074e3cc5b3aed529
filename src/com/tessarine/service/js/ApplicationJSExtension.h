#ifndef COM_TESSARINE_SERVICE_JS_APPLICATIONJSEXTENSION_H
#define COM_TESSARINE_SERVICE_JS_APPLICATIONJSEXTENSION_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/framework/ApplicationListener.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/gui/TextDialog.h"
#include "com/tessarine/core/gui/TextDialogListener.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class JavaScriptService;
class WebDialogHandler;

/*!
 @class ApplicationJSExtension
 The application extension that every game reaches as ext.QPLX_APP, whatever
 runs the game: native text dialogs and message boxes, URLs, touch layers,
 the motion sensors' intervals, screen captures into files, device facts,
 the idle auto-lock, the preferred orientation, profiling marks and web
 dialogs (pages shown over the game, made by "createWebDialog" and driven by
 id with the asynchronous "showWebDialog", "closeWebDialog" and
 "evalWebDialog"; ids are never given twice). It tells
 the game "onsuspended" and "onactivated" while it is exposed, and how its
 dialogs were answered ("ontextdialogfinish" with the text,
 "ontextdialogcancel", "onmessageboxconfirmed", "onmessageboxdenied").

 Each script service derives its own from it, answers its own function
 names first and hands the rest here; the derived class says where a web
 dialog's address leads (resolveWebDialogPath). Unknown names throw
 com::tessarine::core::Exception "Unknown functionName". Main thread only;
 it must be owned by a shared pointer.
*/
class ApplicationJSExtension : public AbstractJavaScriptExtension,
                               public com::tessarine::core::gui::TextDialogListener,
                               public com::tessarine::core::framework::ApplicationListener,
                               public com::tessarine::core::gui::MessageBoxListener {
public:
    /*!
     The most web dialogs shown and not yet closed at once: each holds a page
     (in a window a web view of WebKit's, headless a script engine of its
     own). A showWebDialog past it shows nothing: its close function gets
     an error of TOO_MANY_WEB_DIALOGS_CODE, and one WARNING names the bound.
    */
    static const std::size_t MOST_SHOWN_WEB_DIALOGS = 16;
    static const int32 TOO_MANY_WEB_DIALOGS_CODE = -1008;

    /*! Destroys the open web dialogs, without their close callbacks. */
    ~ApplicationJSExtension() override;

    /*!
     Turns the address a script gave a web dialog into a storage kind and a
     path, or a URL (in path) that the dialog loads as such.
    */
    virtual void resolveWebDialogPath(const std::string& address,
                                      com::tessarine::core::io::FileSystem::StorageType& storage,
                                      std::string& path) = 0;

    /*!
     The synchronous functions: "showTextDialog", "openURL", "forceToFinish",
     "showMessageBox", "enableTouchLayer", "disableTouchLayer",
     "getTouchLayerNames", "profileBegin" and "profileEnd" (exactly one
     argument), the sensors' interval setters and getters, "captureScreen",
     "getDeviceId", "getDeviceInfo", "setAutoLockEnabled",
     "setPreferredOrientation", "getPreferredOrientation" and
     "createWebDialog". Orientation failures are stored in error; every other
     failure throws, with a text meant for the script.
    */
    com::tessarine::core::SPObject makeCall(const std::string& functionName, const Arguments& arguments,
                                            com::tessarine::core::SPError& error) override;

    /*!
     "captureScreen" captures on a later pass and calls back with the bare
     path ([null, Error] when the image is empty or cannot be written);
     "showWebDialog", "closeWebDialog" and "evalWebDialog" exist only here.
     Any other name is the default asynchronous call of makeCall.
    */
    void makeCallAsync(const std::string& functionName, const Arguments& arguments,
                       com::tessarine::core::SPError& error) override;

    /*! "QPLX_APP". */
    std::string getExtensionName() override;

    /*! Becomes an application listener, once. */
    void extensionInit() override;
    /*! Stops listening and destroys the open web dialogs without calling their close callbacks. */
    void extensionEnd() override;

    // ---- TextDialogListener ----

    /*! "ontextdialogfinish" with the dialog's text; the dialog is let go. */
    void textDialogFinished(const com::tessarine::core::gui::SPTextDialog& dialog) override;
    /*! "ontextdialogcancel"; the dialog is let go. */
    void textDialogCancelled(const com::tessarine::core::gui::SPTextDialog& dialog) override;

    // ---- MessageBoxListener ----

    /*! Button 0 "onmessageboxconfirmed", 1 "onmessageboxdenied", others nothing; the box is let go. */
    void messageBoxButtonPressed(const com::tessarine::core::gui::SPMessageBoxEvent& event) override;

    // ---- ApplicationListener: only suspension and activation are heard ----

    void applicationLaunched(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationFinished(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationDeactivating(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    /*! "onsuspended". */
    void applicationSuspended(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivatingFromSuspension(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    /*! "onactivated". */
    void applicationActivated(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationTick(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationEvent(const com::tessarine::core::framework::SPApplicationEvent& event) override;

    /*! The class of AbstractJavaScriptExtension: this class has no registration of its own. */
    com::tessarine::core::SPClass getClass() const override;

protected:
    ApplicationJSExtension();

    /*!
     The storage kind a script names when it loads a game: "APP_STORAGE",
     "INTERNAL_STORAGE", "EXTERNAL_STORAGE" or "TEMPORARY_STORAGE"; any
     other name is the application package.
    */
    static com::tessarine::core::io::FileSystem::StorageType loadStorageOf(const std::string& name);

    /*!
     The asynchronous "forward" of the derived classes that have a bridge
     service: with a bridge and at least one argument, runs the first
     argument's text there, whose completion calls the callback (the last
     argument, when it is a Function) with [the result's text, the error,
     empty when none], and answers true. Otherwise answers false and does
     nothing.
    */
    static bool forwardAsync(const std::shared_ptr<JavaScriptService>& bridge, const std::string& functionName,
                             const Arguments& arguments);
    /*!
     Adds this extension to bridge's service listeners (once) or removes it;
     nothing without a bridge. The derived class must be a
     JavaScriptServiceListener.
    */
    void listenToBridge(const std::shared_ptr<JavaScriptService>& bridge, bool listen);

private:
    typedef com::tessarine::core::SPObject (ApplicationJSExtension::*Handler)(const Arguments&,
                                                                              com::tessarine::core::SPError&);
    // The synchronous functions by name.
    static const std::map<std::string, Handler>& handlers();

    com::tessarine::core::SPObject showTextDialog(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject openURL(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject forceToFinish(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject showMessageBox(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject enableTouchLayer(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject disableTouchLayer(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject getTouchLayerNames(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject profileBegin(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject profileEnd(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject setAccelerometerUpdateInterval(const Arguments& arguments,
                                                                  com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject setGyroscopeUpdateInterval(const Arguments& arguments,
                                                              com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject getAccelerometerUpdateInterval(const Arguments& arguments,
                                                                  com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject getGyroscopeUpdateInterval(const Arguments& arguments,
                                                              com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject captureScreen(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject getDeviceId(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject getDeviceInfo(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject setAutoLockEnabled(const Arguments& arguments, com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject setPreferredOrientation(const Arguments& arguments,
                                                           com::tessarine::core::SPError& error);
    com::tessarine::core::SPObject getPreferredOrientation(const Arguments& arguments,
                                                           com::tessarine::core::SPError& error);

    // Throws the exception of a name that is not a function here.
    [[noreturn]] static void throwUnknownFunction();

    // ---- Web dialogs ----

    com::tessarine::core::SPObject createWebDialog(const Arguments& arguments, com::tessarine::core::SPError& error);
    // The asynchronous web-dialog functions; false for any other name.
    bool makeWebDialogCall(const std::string& functionName, const Arguments& arguments);
    // The dialog of the first argument ("WebDialogID"); throws the checker's texts or "Invalid WebDialogID".
    std::shared_ptr<WebDialogHandler> findWebDialog(const Arguments& arguments) const;
    // Lets the dialog of id go (its own close or failure); nothing when it has gone already.
    void removeWebDialog(int32 id);
    // Destroys every open web dialog, without its close callback.
    void endWebDialogs();
    // How many dialogs are shown and not yet closed.
    std::size_t shownWebDialogs() const;
    friend class WebDialogHandler;

    // The profiling mark of phase, for a call with exactly one argument.
    static void profileMark(char phase, const Arguments& arguments);

    // ---- Screen capture ----

    // Where a capture goes: the file name, its storage and full path, and the capture kind.
    struct CaptureTarget {
        std::string fileName;
        com::tessarine::core::io::FileSystem::StorageType storage;
        std::string path;
        int32 kind;
    };
    // Reads the capture arguments; throws for a storage name that is unknown or read-only, and for a file the host
    // keeps in the game's storage (HostFiles).
    static CaptureTarget captureTarget(const Arguments& arguments);
    void captureScreenAsync(const Arguments& arguments);
    // Saves image, unless its file has become one the host keeps (HostFiles throws); throws "Invalid image" or
    // "Could not write the capture file '<name>'".
    static void saveCapture(const com::tessarine::core::SPImage& image, const CaptureTarget& target, bool dropAlpha);

    bool listening;
    // Every shown text dialog, kept alive until it is answered.
    std::map<const com::tessarine::core::gui::TextDialog*, com::tessarine::core::gui::SPTextDialog> textDialogs;
    // The message box shown last, until it is answered or replaced.
    com::tessarine::core::gui::SPMessageBox messageBox;
    // The open web dialogs by id.
    std::map<int32, std::shared_ptr<WebDialogHandler>> webDialogs;
    int32 nextWebDialogId;
};

typedef std::shared_ptr<ApplicationJSExtension> SPApplicationJSExtension;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
