/*
 * Answers script calls for a service that shows its page in a web view, using a table of member
 * handlers with ApplicationJSExtension behind it. A handler that answers true settles the call,
 * and one that answers false passes it on to the base. Handlers reach the service through a
 * pointer locked for each call, and loads and reloads run directly within that call. The bridged
 * service takes forwarded scripts, and its page events return as script events between
 * extensionInit and extensionEnd.
 */
#include "com/tessarine/service/js/ext/ApplicationJSExtensionWebView.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/JavaScriptServiceWebView.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::ext::ApplicationJSExtensionWebView)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

namespace tc = ::com::tessarine::core;

using tc::SPObject;
using tc::io::FileSystem;

ApplicationJSExtensionWebView::ApplicationJSExtensionWebView(const std::shared_ptr<JavaScriptServiceWebView>& service)
    : service(service), logForwardCalls(false) {
}

ApplicationJSExtensionWebView::~ApplicationJSExtensionWebView() = default;

const std::map<std::string, ApplicationJSExtensionWebView::Handler>& ApplicationJSExtensionWebView::handlers() {
    // Two names, "loadPath" and "loadURL", share one handler, so a change to it affects both.
    static const std::map<std::string, Handler> table = {
        {"show", &ApplicationJSExtensionWebView::show},
        {"hide", &ApplicationJSExtensionWebView::hide},
        {"loadPath", &ApplicationJSExtensionWebView::loadPath},
        {"loadURL", &ApplicationJSExtensionWebView::loadPath},
        {"reload", &ApplicationJSExtensionWebView::reload},
        {"forward", &ApplicationJSExtensionWebView::forward},
        {"setLogForwardCalls", &ApplicationJSExtensionWebView::setLogForwardCalls},
    };
    return table;
}

SPObject ApplicationJSExtensionWebView::makeCall(const std::string& functionName, const Arguments& arguments,
                                                 tc::SPError& error) {
    const auto found = handlers().find(functionName);
    SPObject result;
    // result stays empty for handlers that only act, so their callers receive an empty pointer;
    // forward is the one that fills it.
    if (found != handlers().end() && (this->*found->second)(arguments, result)) {
        return result;
    }
    return ApplicationJSExtension::makeCall(functionName, arguments, error);
}

void ApplicationJSExtensionWebView::makeCallAsync(const std::string& functionName, const Arguments& arguments,
                                                  tc::SPError& error) {
    if (!forwardAsync(bridgedService(), functionName, arguments)) {
        ApplicationJSExtension::makeCallAsync(functionName, arguments, error);
    }
}

void ApplicationJSExtensionWebView::extensionInit() {
    // Each run starts with logging off, whatever the last one left.
    logForwardCalls = false;
    listenToBridge(bridgedService(), true);
    ApplicationJSExtension::extensionInit();
}

void ApplicationJSExtensionWebView::extensionEnd() {
    logForwardCalls = false;
    listenToBridge(bridgedService(), false);
    ApplicationJSExtension::extensionEnd();
}

void ApplicationJSExtensionWebView::resolveWebDialogPath(const std::string& address, FileSystem::StorageType& storage,
                                                         std::string& path) {
    path = address;
    // With the service gone, path remains the plain address and storage keeps the caller's value.
    if (const std::shared_ptr<JavaScriptServiceWebView> owner = service.lock()) {
        owner->resolvePath(storage, path);
    }
}

void ApplicationJSExtensionWebView::pageLoaded(const SPJavaScriptService& source) {
    notifyEventListeners("forwardpageload", tc::String::New(source ? source->getURL() : std::string()));
}

void ApplicationJSExtensionWebView::pageFailed(const SPJavaScriptService&, const tc::SPError& error) {
    // A missing error still yields a String, an empty one.
    notifyEventListeners("forwardpagefail", tc::String::New(error ? error->getMessage() : std::string()));
}

bool ApplicationJSExtensionWebView::isLoggingForwardCalls() const {
    return logForwardCalls;
}

SPJavaScriptService ApplicationJSExtensionWebView::bridgedService() const {
    const std::shared_ptr<JavaScriptServiceWebView> owner = service.lock();
    return owner ? owner->getBridgeJavaScriptService() : SPJavaScriptService();
}

// ---- The functions ----

bool ApplicationJSExtensionWebView::show(const Arguments& arguments, SPObject&) {
    const std::shared_ptr<JavaScriptServiceWebView> owner = service.lock();
    // With no service there is nothing to show, but the call is still answered here and not by the
    // base.
    if (!owner) {
        return true;
    }
    // Only exactly four arguments are read as a frame; with 0, 3 or 5 the service is shown without
    // one.
    if (arguments.size() != 4) {
        owner->show();
        return true;
    }
    if (const tc::gui::SPWebView view = owner->getWebView()) {
        view->show();
    }
    // All four values are converted before any is used, so a partial frame is never applied. (10,
    // 20, 300, 200) ends as Rectangle(10, 20, 300, 200).
    float32 frame[4];
    for (std::size_t index = 0; index < 4; ++index) {
        const tc::SPNumber number = std::dynamic_pointer_cast<tc::Number>(arguments[index]);
        // One null or non-Number entry discards the whole frame: (10, "x", 300, 200) stops at
        // index 1 and shows the service without a frame.
        if (!number) {
            owner->show();
            return true;
        }
        frame[index] = number->float32Value();
    }
    owner->show(tc::Rectangle(frame[0], frame[1], frame[2], frame[3]));
    return true;
}

bool ApplicationJSExtensionWebView::hide(const Arguments&, SPObject&) {
    const std::shared_ptr<JavaScriptServiceWebView> owner = service.lock();
    // The service can exist without a web view, so both are tested before hiding.
    if (owner && owner->getWebView()) {
        owner->getWebView()->hide();
    }
    return true;
}

bool ApplicationJSExtensionWebView::loadPath(const Arguments& arguments, SPObject&) {
    const std::shared_ptr<JavaScriptServiceWebView> owner = service.lock();
    // Unlike show, hide and reload, this declines when the service is gone, and the base gets the
    // call.
    if (arguments.empty() || !owner) {
        return false;
    }
    FileSystem::StorageType storage = FileSystem::APP_STORAGE;
    std::string path = getCheckedDefaultValue(arguments, 0, "");
    // A lone argument goes through the service's resolvePath, which can rewrite both storage and
    // path. Further arguments skip that: the second names the storage and the path is taken as
    // given.
    if (arguments.size() == 1) {
        owner->resolvePath(storage, path);
    } else {
        storage = loadStorageOf(getCheckedDefaultValue(arguments, 1, ""));
    }
    owner->loadFromPath(storage, path);
    return true;
}

bool ApplicationJSExtensionWebView::reload(const Arguments&, SPObject&) {
    if (const std::shared_ptr<JavaScriptServiceWebView> owner = service.lock()) {
        owner->reload();
    }
    return true;
}

bool ApplicationJSExtensionWebView::forward(const Arguments& arguments, SPObject& result) {
    const SPJavaScriptService bridge = bridgedService();
    // The bridge is fetched once and kept in a local, so the service tested here is the one that
    // runs the script below.
    if (arguments.empty() || !bridge) {
        return false;
    }
    const std::string script = getCheckedDefaultValue(arguments, 0, "");
    // The text is logged before it runs, so a script that fails still leaves a trace.
    if (logForwardCalls) {
        QPLX_LOG_INFO_MODULE("JS", "LOGGING FORWARD CALL IN THE WEBVIEW -> %s", script);
    }
    result = tc::String::New(bridge->evaluateJavaScriptWithResult(script));
    return true;
}

bool ApplicationJSExtensionWebView::setLogForwardCalls(const Arguments& arguments, SPObject&) {
    const tc::SPBoolean enabled =
        arguments.empty() ? tc::SPBoolean() : std::dynamic_pointer_cast<tc::Boolean>(arguments.front());
    // Anything but a Boolean, such as the Number 1, leaves the flag unchanged and is still
    // answered with true.
    if (enabled) {
        logForwardCalls = enabled->boolValue();
    }
    return true;
}

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
