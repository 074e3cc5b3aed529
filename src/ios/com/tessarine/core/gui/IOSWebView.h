#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEW_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSWEBVIEW_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/gui/AbstractWebView.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"
#include "platform/WebPage.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSWebView
 The platform's web view: a native page (platform::WebPage) made by the
 view's page maker. By default that is a real page in WebKitGTK
 (platform::GtkWebPage) once the platform layer set WebKit up (a window with
 a display), else the script-only page (nothing drawn, no DOM). Every load
 starts in a fresh native page that keeps the frame and visibility of the
 last one. The native page is made when first needed (a load, showing the
 view, an evaluation of the game's): a view that shows nothing never starts
 the web engine behind it. Nothing is evaluated in a page only to install the
 bindings: every document of the page runs them as its first scripts, under
 the numbers the view has for them then, and gets them again once loaded; a
 page that loads nothing gets them before the first evaluation in it. Only
 evaluateJavaScriptWithResult waits for the page; every other evaluation
 (the bindings put in again after a load, a dialog's scripts, the bridge's
 events) is sent to it and run in turn while the frames go on. A page
 loads, navigates and reads only where IOSWebViewAddressRule lets it: a
 refused loadURL, and one of a file that cannot be read, is logged and
 reported to the listeners as a failed load on a later pass (code
 IOSWebViewAddressRule::REFUSED_CODE with the refusal, or
 IOSWebViewAddressRule::UNREADABLE_CODE with "Cannot read the file <path>",
 as the page reader fails), the view keeping its blank page.

 The page's alert texts that begin with "pevrixjs://" or "pevrixjb://" (and
 are longer than the prefix) reach the bridge while the page waits inside
 alert; a binary message's tail after its first "[" arrives as its UTF-16
 code units, little-endian, and one without "[" is dropped. Any other alert
 text becomes a message box ("Alert", the text, "Ok") of the application's
 GUI creator, and alert returns at once.

 A native page that is replaced or ended is released on a later pass of the
 main loop, never inside its own call: a bound method may call loadURL or
 end from within the page's alert. While shown, the view is in the
 application window's "WebView" touch layer: the touches that go down on
 it reach its page as the page's mouse (the window decides which, see
 QPLXTouchEventHandlingUIWindow). There is no history. Main thread only;
 make it with the GUI creator, which calls init.
*/
class IOSWebView : public ::com::tessarine::core::gui::AbstractWebView,
                   public framework::QPLXTouchEventHandlingUIWindow::WebLayerView {
    QPLX_CLASS_OBJECT
public:
    /*! Makes a native page that reports to delegate. */
    typedef std::function<std::shared_ptr<platform::WebPage>(platform::WebPage::Delegate& delegate)> PageMaker;

    /*! A view on script-only pages. */
    IOSWebView();
    explicit IOSWebView(const PageMaker& pageMaker);
    ~IOSWebView() override;

    void init() override;
    void end() override;
    void loadURL(const std::string& url) override;
    void loadFile(const std::string& path, ::com::tessarine::core::io::FileSystem::StorageType storage) override;
    std::string getURL() override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    void fitToParent() override;
    void setFrame(const ::com::tessarine::core::Rectangle& frame) override;
    ::com::tessarine::core::Rectangle getFrame() override;
    /*! Runs script in the page without waiting: a page in a process of its own runs it while the frames go on. */
    void evaluateJavaScript(const std::string& script) override;
    /*! Kept, and put in the page: while the page has no bindings yet, only kept until they are put in it. */
    void addJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                            const std::string& script) override;
    void removeJSObjectBinding(const std::string& name) override;
    /*! Waits for the page's answer: the page's process may take a while, and the frames wait meanwhile. */
    std::string evaluateJavaScriptWithResult(const std::string& script) override;
    /*! The callback hears the answer on a later pass, once the page has given it. */
    void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) override;
    void showLoadingAnimation() override;
    void hideLoadingAnimation() override;
    void setOption(int32 option) override;
    bool canGoBack() override;
    void goBack() override;
    std::string getJSObjectBindingMethodScript(int32 methodNumber, bool asynchronous) override;

    /*! Whether showLoadingAnimation's indicator is on (it is only a flag: nothing is drawn). */
    bool isShowingLoadingAnimation() const;

    bool isHidden() override;
    /*! Whether the window's point lies in the frame. */
    bool pointInside(float32 x, float32 y) override;
    /*! The touch goes to the page at its place in the frame. */
    void touch(framework::QPLXTouchEventHandlingUIWindow::Phase phase, float32 x, float32 y) override;

    /*! What the page's alert(text) does: the bridge, or a message box. */
    void handleAlert(const std::string& text);

private:
    class PageDelegate;
    struct NativeView {
        std::unique_ptr<PageDelegate> delegate;
        std::shared_ptr<platform::WebPage> page;
        // Whether the bindings were put in the page, or reach it as its start scripts with its load.
        bool bindingsInPage = false;
    };

    void createNativeView();
    /*! Sends script to the page, with the bindings put in it first; answered hears its value, maybe within. */
    void evaluateWithoutWaiting(const std::string& script, const platform::WebPage::Answer& answered);
    /*!
     The view with its page, which is made (its frame set, hidden, the
     bindings as its start scripts) when first needed; null without a view.
     Nothing is evaluated in the page.
    */
    std::shared_ptr<NativeView> viewWithPage();
    /*!
     The view with its page, the bindings put in the page unless they are
     there; null without a view, or when the bindings' scripts ended or
     replaced it.
    */
    std::shared_ptr<NativeView> viewWithBindings();
    /*! Gives the page the bindings, as they are numbered now, as its start scripts. */
    void updateStartScripts();
    void tearDownNativeView();
    void leaveTouchLayer();
    /*!
     Readies the view for a new load: a fresh native view, its page not yet
     made, with the last one's frame. Answers whether the last view was
     hidden.
    */
    bool startLoad();
    /*!
     A load that fails before anything is read: the view stays blank, and its
     listeners hear of it on a later pass, of its start too when started.
    */
    void failLoad(int32 code, const std::string& message, bool started);
    /*! Tells the listeners, on a later pass, that the current load failed (after it started, when started). */
    void reportFailedLoad(int32 code, const std::string& message, bool started);

    PageMaker pageMaker;
    std::shared_ptr<NativeView> nativeView;
    // Views retired after the main loop finished, which can no longer release them later.
    std::vector<std::shared_ptr<NativeView>> retiredViews;
    ::com::tessarine::core::Rectangle frame;
    bool hidden = true;
    bool loadingAnimation = false;
    // Set while a binding is added to a view that has no page yet: nothing is evaluated then.
    bool keepingBindingsOnly = false;
    std::string url;
    // Counts the loads asked for: a failure reported later is of the last one only.
    uint64 loads = 0;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
