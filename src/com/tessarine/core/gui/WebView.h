#ifndef COM_TESSARINE_CORE_GUI_WEBVIEW_H
#define COM_TESSARINE_CORE_GUI_WEBVIEW_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/gui/WebViewListener.h"
#include "com/tessarine/core/io/FileSystem.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class WebView
 A page shown in a platform web view over or under the game's drawing, and
 the channel between native code and that page: native code evaluates script
 in the page, and the page calls the native methods of the objects bound into
 it (addJSObjectBinding). Made by the GUI creator, which calls init. Every
 operation that needs the platform view does nothing, or answers an empty
 value, once end has released it. Main thread only.
*/
class WebView {
public:
    /*!
     @class JSObjectBindingMethod
     One native method of a bound object. function gets the JSON array of the
     page's arguments (or "[" and the bytes of a binary message) and may set
     its error; a result that is not null is JSON text handed back to the page.
     An asynchronous method's page function returns nothing; a synchronous one
     returns the parsed result.
    */
    struct JSObjectBindingMethod {
        typedef std::function<SPString(const std::string& argumentsJSON, const SPData& data, SPError& error)> Function;

        JSObjectBindingMethod(const std::string& name, const Function& function, bool asynchronous)
            : name(name), function(function), asynchronous(asynchronous) {}

        std::string name;
        Function function;
        bool asynchronous;
    };
    typedef std::shared_ptr<JSObjectBindingMethod> SPJSObjectBindingMethod;

    /*!
     @class VisualOptions
     How the view is placed when shown: onTop puts it above every other view,
     otherwise it goes beneath them. The other two fields are kept, not read.
    */
    struct VisualOptions {
        bool onTop = false;
        bool secondFlag = false;
        int32 value = 0;
    };
    typedef std::shared_ptr<VisualOptions> SPVisualOptions;

    /*!
     The code of the Error that tells a view's listeners, as a failed load,
     that the address is none a page may come from.
    */
    static const int32 REFUSED_LOAD_CODE = -1102;

    /*! Gets the result text of an asynchronous evaluation and a null error. */
    typedef std::function<void(std::string& result, const SPError& error)> EvaluationCallback;

    virtual ~WebView();

    /*! Creates the platform view, hidden and filling the application's view, and installs the bindings in it. */
    virtual void init() = 0;
    /*! Releases the platform view. */
    virtual void end() = 0;
    /*! Appends listener unless it is there; a null listener throws NullPointerException. */
    virtual void addWebViewListener(const SPWebViewListener& listener) = 0;
    virtual void removeWebViewListener(const SPWebViewListener& listener) = 0;
    /*!
     Loads url (blanks sent as "%20", bypassing cached data) into a fresh
     platform view that keeps the frame and visibility of the last one. The
     page gets its bindings again when the load finishes.
    */
    virtual void loadURL(const std::string& url) = 0;
    /*! loadURL of "file:///" and the full path of path in storage. */
    virtual void loadFile(const std::string& path, io::FileSystem::StorageType storage) = 0;
    /*! The URL of the current page's request; empty without one. */
    virtual std::string getURL() = 0;
    /*! Puts the view on screen (above the others when the visual options say onTop) and unhides it. */
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() = 0;
    /*! Makes the view's frame the application view's bounds. */
    virtual void fitToParent() = 0;
    /*! frame in pixels; the view keeps it in points (divided by the screen's scale). */
    virtual void setFrame(const Rectangle& frame) = 0;
    /*! The view's frame in points. */
    virtual Rectangle getFrame() = 0;
    virtual void evaluateJavaScript(const std::string& script) = 0;
    /*! The completion value of script as text; empty for undefined, an exception or no view. */
    virtual std::string evaluateJavaScriptWithResult(const std::string& script) = 0;
    /*!
     Evaluates script now and hands the result to callback on a later pass of
     the main loop (never inside this call); an empty callback makes this
     evaluateJavaScript. Without a view the callback is never called.
    */
    virtual void evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) = 0;
    /*!
     Binds the object named name (a dotted path from window) with methods into
     the current page and into every later page; script, when not empty, runs
     with the object as this after each method is installed. At most 100
     methods: the 101st throws IllegalStateException and nothing is stored.
    */
    virtual void addJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                                    const std::string& script) = 0;
    /*! The page keeps the object's functions; their calls reach nothing from now on. */
    virtual void removeJSObjectBinding(const std::string& name) = 0;
    virtual void showLoadingAnimation() = 0;
    virtual void hideLoadingAnimation() = 0;
    /*! A platform option; no platform of this system reads it. */
    virtual void setOption(int32 option) = 0;
    /*! Kept for the next show. */
    virtual void setVisualOptions(const SPVisualOptions& options) = 0;
    virtual bool canGoBack() = 0;
    virtual void goBack() = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<WebView> SPWebView;
typedef WebView::SPJSObjectBindingMethod SPJSObjectBindingMethod;
typedef WebView::SPVisualOptions SPVisualOptions;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
