#ifndef COM_TESSARINE_CORE_GUI_ABSTRACTWEBVIEW_H
#define COM_TESSARINE_CORE_GUI_ABSTRACTWEBVIEW_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/WebView.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class AbstractWebView
 What every platform's web view shares: the listeners, the object bindings
 and the page-to-native channel.

 The page calls native code through alert texts: "pevrixjs://" followed by
 the call number (object index * 100 + method index) and the JSON array of
 the arguments, or "pevrixjb://", the call number, "[" and a binary tail. The
 platform hands these to processMessage and processMessageBinary while the
 page waits inside alert, so a synchronous method's result is in the page
 (window.__PevrixJSResult) before alert returns.

 Object indexes count from 1 in every page; after each finished load the
 stored bindings are installed again in name order. Every text placed inside
 a quoted script literal is escaped (quoteForScript), so no result, name or
 event text can end the literal early.

 The view must be owned by a shared pointer. Main thread only.
*/
class AbstractWebView : public Object, public WebView {
    QPLX_CLASS_OBJECT
public:
    /*! A binding remembered for the next page: its methods, script and last object index. */
    struct JSObjectBindingData {
        JSObjectBindingData(const std::vector<SPJSObjectBindingMethod>& methods, const std::string& script,
                            int32 objectIndex)
            : methods(methods), script(script), objectIndex(objectIndex) {}

        std::vector<SPJSObjectBindingMethod> methods;
        std::string script;
        int32 objectIndex;
    };
    typedef std::shared_ptr<JSObjectBindingData> SPJSObjectBindingData;

    /*! The most methods one bound object may have. */
    static const int32 MAX_METHODS_PER_OBJECT = 100;

    ~AbstractWebView() override;

    /*! Nothing: the platform releases its view after calling this. */
    void end() override;
    void addWebViewListener(const SPWebViewListener& listener) override;
    void removeWebViewListener(const SPWebViewListener& listener) override;
    void addJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                            const std::string& script) override;
    void removeJSObjectBinding(const std::string& name) override;
    void setVisualOptions(const SPVisualOptions& options) override;

    /*! The page's function for the call number methodNumber: it sends the page-to-native message. */
    virtual std::string getJSObjectBindingMethodScript(int32 methodNumber, bool asynchronous) = 0;

    /*!
     Installs one object in the current page under the next object index and
     makes its methods callable, each before the page can see it. Throws
     IllegalStateException for a 101st method; the methods before it stay in
     the page but none is callable.
    */
    void registerJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                                 const std::string& script);
    /*!
     Calls a method of the current page's object and hands a result back to
     the page. Unknown indexes do nothing. A method's error, and anything it
     throws, is logged ("callMethod Error: %s", module "JS") and answers
     nothing, so the page's result stays undefined.
    */
    void callMethod(int32 objectIndex, int32 methodIndex, const std::string& argumentsJSON, const SPData& data);
    /*! A "pevrixjs://" alert text; one without "[" or with a call number out of range is ignored. */
    void processMessage(const std::string& message);
    /*! A "pevrixjb://" header up to its "[" and the binary tail; the method gets "[" and data. */
    void processMessageBinary(const std::string& header, const SPData& data);
    /*! Installs the argument checker and every stored binding in the current page, indexes from 1. */
    void injectJSObjectBindings();
    /*!
     The scripts that install the argument checker and every stored binding
     in a page that has none of them yet, each binding under the object index
     it has now, in order: for a platform page that runs them before its own
     first script, so that the page's scripts can call the bindings from the
     start, as they will once the load has finished and they are installed
     again. Each is a whole statement that may run and fail on its own.
    */
    std::vector<std::string> getJSObjectBindingScripts();

    void notifyWebViewListenersLoadStarted();
    /*! Installs the bindings, then tells the listeners. */
    void notifyWebViewListenersLoadFinished();
    void notifyWebViewListenersLoadFailed(const SPError& error);

    /*!
     text made safe between the single quotes of a script literal: backslash,
     apostrophe, CR, LF, U+2028 and U+2029 are escaped, every other byte is
     kept, so ordinary JSON passes unchanged.
    */
    static std::string quoteForScript(const std::string& text);

    /*! The statement that hands result (JSON text) to a waiting synchronous page method. */
    static std::string getResultScript(const std::string& result);

protected:
    AbstractWebView();

    SPVisualOptions getVisualOptions() const;

private:
    /*! Evaluates the argument checker into the current page unless it is there. */
    void injectBootstrap();
    /*! The statements that install one object's methods (at most the first 100) under objectIndex. */
    std::vector<std::string> bindingStatements(const std::string& name,
                                               const std::vector<SPJSObjectBindingMethod>& methods,
                                               const std::string& script, int32 objectIndex);

    util::ListenerList<WebViewListener> listeners;
    int32 objectCounter = 0;
    std::map<int32, std::map<int32, SPJSObjectBindingMethod>> methodTable;
    std::map<std::string, SPJSObjectBindingData> bindings;
    SPVisualOptions visualOptions;
    bool bootstrapInjected = false;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
