#include "com/tessarine/service/js/WebDialogHandler.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/ApplicationJSExtension.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::WebDialogHandler)

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace gui = core::gui;

WebDialogHandler::WebDialogHandler(int32 id, ApplicationJSExtension& owner)
    : id(id), shown(false), closed(false), loaded(false), owner(owner) {
}

WebDialogHandler::~WebDialogHandler() {
    if (!webView) {
        return;
    }
    if (!closed) {
        webView->hide();
    }
    webView->end();
}

void WebDialogHandler::init() {
    const core::framework::SPApplication application = core::framework::Application::getInstance();
    const std::shared_ptr<gui::GUICreator> creator = application ? application->getGUICreator() : nullptr;
    if (!creator) {
        QPLX_THROW(core::IllegalStateException, "There is no GUI creator to make the web dialog's view with.");
    }
    webView = creator->createWebView();
    if (!webView) {
        QPLX_THROW(core::IllegalStateException, "The GUI creator made no web view for the web dialog.");
    }
    webView->addWebViewListener(getSPThis<gui::WebViewListener>());
    const gui::SPVisualOptions options = std::make_shared<gui::WebView::VisualOptions>();
    options->onTop = true;
    webView->setVisualOptions(options);
    // Weak: the view keeps its bindings, and the dialog keeps the view. A close that comes after the dialog has
    // gone finds nothing to close.
    const std::weak_ptr<WebDialogHandler> dialog = getSPThis<WebDialogHandler>();
    const gui::SPJSObjectBindingMethod close = std::make_shared<gui::WebView::JSObjectBindingMethod>(
        "close",
        [dialog](const std::string&, const core::SPData&, core::SPError&) {
            if (const SPWebDialogHandler alive = dialog.lock()) {
                alive->close();
            }
            return core::SPString();
        },
        true);
    webView->addJSObjectBinding("PevrixJS.WebDialog", {close}, "");
}

void WebDialogHandler::show(core::io::FileSystem::StorageType storage, const std::string& path) {
    closed = false;
    shown = true;
    ++shows;
    webView->fitToParent();
    webView->show();
    if (core::util::WebUtils::isValidURL(path) || core::util::WebUtils::hasScheme(path)) {
        webView->loadURL(path);
    } else {
        webView->loadFile(path, storage);
    }
    webView->fitToParent();
    webView->show();
}

void WebDialogHandler::refuse(const std::string& refusal, int32 code) {
    closed = false;
    const uint64 shown = ++shows;
    const core::SPError error = std::make_shared<core::Error>(code, refusal, core::SPObject());
    const core::framework::SPApplication application = core::framework::Application::getInstance();
    const core::util::SPScheduler scheduler = application ? application->getScheduler() : core::util::SPScheduler();
    if (!scheduler) {
        loadFailed(webView, error);
        return;
    }
    // On a later pass, as the view reports a refused load; a later show, or a close, comes first.
    const std::weak_ptr<WebDialogHandler> dialog = getSPThis<WebDialogHandler>();
    scheduler->callFunctionAfterDelay(
        [dialog, shown, error]() {
            const SPWebDialogHandler alive = dialog.lock();
            if (alive && alive->shows == shown && !alive->closed) {
                alive->loadFailed(alive->webView, error);
            }
        },
        0);
}

void WebDialogHandler::close() {
    finish(core::Function::Arguments());
}

bool WebDialogHandler::isShown() const {
    return shown;
}

void WebDialogHandler::evaluate(const std::string& script) {
    if (loaded) {
        webView->evaluateJavaScript(script);
    } else {
        pendingScripts.push_back(script);
    }
}

void WebDialogHandler::setCloseCallback(const core::SPFunction& callback) {
    closeCallback = callback;
}

void WebDialogHandler::detach() {
    if (webView) {
        webView->removeWebViewListener(getSPThis<gui::WebViewListener>());
    }
}

int32 WebDialogHandler::getId() const {
    return id;
}

void WebDialogHandler::loadStarted(const gui::SPWebView&) {
}

void WebDialogHandler::loadFinished(const gui::SPWebView&) {
    loaded = true;
    webView->fitToParent();
    webView->show();
    // A copy: a script may close the dialog, or give it more scripts, while the list runs.
    const std::vector<std::string> scripts = pendingScripts;
    for (const std::string& script : scripts) {
        webView->evaluateJavaScript(script);
    }
}

void WebDialogHandler::loadFailed(const gui::SPWebView&, const core::SPError& error) {
    // The code as it was given, -1102 for a refusal: the script's own reading of an Error takes it as unsigned.
    const core::SPDictionary failure = core::Dictionary::New();
    failure->put("message", core::String::New(error ? error->getMessage() : std::string()));
    failure->put("code", core::Int32::New(error ? error->getCode() : 0));
    finish({failure});
}

void WebDialogHandler::finish(const core::Function::Arguments& arguments) {
    // Held until this returns: leaving the owner's dialogs may drop the last other owner of this dialog.
    const SPWebDialogHandler self = getSPThis<WebDialogHandler>();
    closed = true;
    shown = false;
    webView->hide();
    if (closeCallback) {
        closeCallback->invokeAsync(arguments, core::Function::AsyncFunctionCallback());
    }
    owner.removeWebDialog(id);
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
