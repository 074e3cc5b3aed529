#ifndef COM_TESSARINE_CORE_GUI_WEBVIEWLISTENER_H
#define COM_TESSARINE_CORE_GUI_WEBVIEWLISTENER_H

#include <memory>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

class WebView;

/*!
 @class WebViewListener
 Told when a web view's page starts loading, has finished (its bindings are
 in the page by then) or has failed, on the main thread. A load replaced by a
 newer one reports nothing.
*/
class WebViewListener {
public:
    virtual ~WebViewListener();

    virtual void loadStarted(const std::shared_ptr<WebView>& webView) = 0;
    virtual void loadFinished(const std::shared_ptr<WebView>& webView) = 0;
    virtual void loadFailed(const std::shared_ptr<WebView>& webView, const SPError& error) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<WebViewListener> SPWebViewListener;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
