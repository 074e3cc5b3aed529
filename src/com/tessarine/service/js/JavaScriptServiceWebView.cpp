/*
 * Runs a game's page in a platform web view and connects native extensions to it. init makes the
 * view and listens to it; dependenciesSolved then binds the extensions that set had queued, one
 * WebViewExtension each, so it needs init first. Loads go to the view, which reports back through
 * loadFinished or loadFailed, and these inform the service's own listeners. The first load also
 * fixes the base that resolvePath uses. The webView member is the shared state: it is empty before
 * init and after end, and most operations then do nothing.
 */
#include "com/tessarine/service/js/JavaScriptServiceWebView.h"

#include <algorithm>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/gui/MessageBoxEvent.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/ext/ApplicationJSExtensionWebView.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::JavaScriptServiceWebView)

namespace com {
namespace tessarine {
namespace service {
namespace js {

namespace tc = ::com::tessarine::core;

using tc::framework::Application;
using tc::gui::SPWebView;
using tc::io::FileSystem;

namespace {

// Answers the page's own word on finishing: true when the page has no onqplxappfinish.
const char* const MAY_FINISH_SCRIPT =
    "(function () { if (typeof window.onqplxappfinish === 'function') { return window.onqplxappfinish(); } "
    "return true; })()";

// At least one character must stand before the ending, so a file named just ".html" is not a page.
const char* const HTML_PAGE_PATTERN = ".+\\.html$";

// Without an application or its web utilities the answer is false, and the path is then handled as
// a local one.
bool isURL(const std::string& path) {
    const tc::framework::SPApplication application = Application::getInstance();
    return application && application->getWebUtils() && application->getWebUtils()->isURL(path);
}

std::shared_ptr<FileSystem> fileSystem() {
    const tc::framework::SPApplication application = Application::getInstance();
    return application ? application->getFileSystem() : std::shared_ptr<FileSystem>();
}

} // namespace

// The exit box's listener: it keeps its box until a button is pressed; "Yes" asks the application to finish.
class JavaScriptServiceWebView::ExitBox : public tc::Object, public tc::gui::MessageBoxListener {
public:
    tc::SPClass getClass() const override { return tc::gui::MessageBoxListener::classObject; }

    // Ties listener and box together: the member holds the box, and the box is given this
    // listener. getSPThis needs an object already owned by a shared pointer, so confirmExit
    // creates the ExitBox with make_shared before calling this.
    void show() {
        box = Application::getInstance()->getGUICreator()->createMessageBox(
            "Exit", "Are you sure you want to exit?", getSPThis<tc::gui::MessageBoxListener>(),
            tc::gui::MessageBox::TWO_BUTTONS, "Yes", "No", "Cancel");
        box->show();
    }

    void messageBoxButtonPressed(const tc::gui::SPMessageBoxEvent& event) override {
        // Button 0 is the first caption, "Yes". "No", "Cancel" and a null event only let the box
        // go.
        if (event && event->getButtonIndex() == 0) {
            Application::getInstance()->forceToFinish();
        }
        box.reset();
    }

    // Lets the box go unanswered: the box holds this listener in turn.
    void drop() { box.reset(); }

private:
    tc::gui::SPMessageBox box;
};

// The view is not made here because listening to it needs getSPThis, which works only once a
// shared pointer owns the object. init does both.
JavaScriptServiceWebView::JavaScriptServiceWebView()
    : initialized(false), baseStorage(FileSystem::APP_STORAGE), baseIsURL(false) {
}

JavaScriptServiceWebView::~JavaScriptServiceWebView() = default;

uint32 JavaScriptServiceWebView::getVersionMajor() {
    return 0;
}

uint32 JavaScriptServiceWebView::getVersionMinor() {
    return 0;
}

uint32 JavaScriptServiceWebView::getVersionRevision() {
    return 0;
}

std::string JavaScriptServiceWebView::getVersion() {
    return "webviewservice-0.0.1";
}

SPWebView JavaScriptServiceWebView::createWebView() {
    return Application::getInstance()->getGUICreator()->createWebView();
}

void JavaScriptServiceWebView::init(const tc::framework::SPServiceContext&) {
    initialized = true;
    webView = createWebView();
    webView->addWebViewListener(getSPThis<tc::gui::WebViewListener>());
}

void JavaScriptServiceWebView::end() {
    // initialized stays true after end. A second end therefore passes this check and returns at
    // the test for an empty webView below.
    if (!initialized) {
        QPLX_THROW(tc::IllegalStateException, "Trying to end JavaScriptServiceWebView with non initialized state");
    }
    if (exitBox) {
        exitBox->drop();
        exitBox.reset();
    }
    // The web view has gone with the first end.
    if (!webView) {
        return;
    }
    // The extensions would keep the page objects (and their view) as delegates for ever.
    for (const SPWebViewExtension& bridge : extensionBridges) {
        bridge->unbind();
    }
    // The member is emptied and the listener removed before the view ends, so a call that comes
    // back into this service meanwhile finds no view, and the ending is not reported as a page
    // event.
    const SPWebView ended = webView;
    webView.reset();
    ended->removeWebViewListener(getSPThis<tc::gui::WebViewListener>());
    ended->end();
}

void JavaScriptServiceWebView::dependenciesSolved(const tc::framework::SPServiceContext&) {
    Application::getInstance()->addApplicationListener(getSPThis<tc::framework::ApplicationListener>());
    exposeApplicationExtension();
    // The list is copied and emptied first, so an extension queued while these are being bound
    // does not disturb the loop. addJavaScriptExtension ignores everything while there is no view,
    // so running this before init would lose the queued extensions.
    const std::vector<SPJavaScriptExtension> exposed = pendingExtensions;
    pendingExtensions.clear();
    for (const SPJavaScriptExtension& extension : exposed) {
        addJavaScriptExtension(extension);
    }
}

void JavaScriptServiceWebView::set(const std::string& attributeName, const tc::SPObject& value) {
    if (attributeName == "debugService") {
        // The cast gives null both for a null value and for one of the wrong type. The check below
        // tells them apart by looking at value itself.
        debugService = std::dynamic_pointer_cast<debug::DebugService>(value);
        // A debug service the configuration does not hold arrives as null, which is no error.
        if (value && !debugService) {
            QPLX_THROW(tc::IllegalArgumentException,
                       "The given '" + attributeName + "' attributeName does not inherit from DebugService.");
        }
    } else if (attributeName == "bridgeJavaScriptService") {
        // Unlike the debug service, a null bridge is refused, since the check looks at the result
        // of the cast alone.
        const SPJavaScriptService bridge = std::dynamic_pointer_cast<JavaScriptService>(value);
        bridgeService = bridge;
        if (!bridge) {
            QPLX_THROW(tc::IllegalArgumentException,
                       "The given '" + attributeName + "' attributeName does not inherit from JavaScriptService.");
        }
    } else if (attributeName == "extension") {
        const SPJavaScriptExtension extension = std::dynamic_pointer_cast<JavaScriptExtension>(value);
        if (!extension) {
            QPLX_LOG_WARNING_MODULE("JS", "JSGameServiceJSCore Received an extension with null parameter");
            return;
        }
        // Only queued: the view may not exist yet, and dependenciesSolved is what binds the queue.
        // Extensions that come later belong in addJavaScriptExtension.
        pendingExtensions.push_back(extension);
    } else {
        QPLX_THROW(tc::IllegalArgumentException, "The given '" + attributeName + "' attributeName is unknown.");
    }
}

// ---- JavaScriptService ----

void JavaScriptServiceWebView::evaluateJavaScript(const std::string& script) {
    if (webView) {
        webView->evaluateJavaScript(script);
    }
}

std::string JavaScriptServiceWebView::evaluateJavaScriptWithResult(const std::string& script) {
    return webView ? webView->evaluateJavaScriptWithResult(script) : std::string();
}

// Without a view the callback is not called at all, so a caller must not depend on an answer after
// end.
void JavaScriptServiceWebView::evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) {
    if (!webView) {
        return;
    }
    // An empty callback is passed on as an empty one. Wrapped in the lambda below, it would look
    // callable and fail when the answer came.
    if (callback.empty()) {
        webView->evaluateJavaScriptAsync(script, tc::gui::WebView::EvaluationCallback());
        return;
    }
    // Captured by value, because the caller's reference may be gone by the time the page answers.
    const EvaluationCallback copy = callback;
    webView->evaluateJavaScriptAsync(script,
                                     [copy](std::string& result, const tc::SPError& error) { copy(result, error); });
}

void JavaScriptServiceWebView::loadFromTemporaryStorage(const std::string& path) {
    loadFromPath(FileSystem::TEMPORARY_STORAGE, path);
}

// Decides in turn between URL, file and folder; what is neither URL nor file is taken as a folder.
// The path is recorded even when the view has ended and nothing is loaded.
void JavaScriptServiceWebView::loadFromPath(FileSystem::StorageType storage, const std::string& path) {
    lastStorage = storage;
    lastPath = path;
    if (!webView) {
        QPLX_LOG_ERROR_MODULE("JS", "The web view has ended: '%s' is not loaded", path);
        return;
    }
    // Held: a listener told of the load may replace the view.
    const SPWebView view = webView;
    view->fitToParent();
    if (isURL(path)) {
        // Only an empty base is filled, here and in the two cases below. After a first load of
        // "game/index.html" the base is "game", and a later load of "game/levels/two.html" leaves
        // it so. A file at the top of its storage gives an empty base, which the next load may set
        // again.
        if (basePath.empty()) {
            setBaseLocation(storage, path);
        }
        view->loadURL(path);
        return;
    }
    const std::shared_ptr<FileSystem> files = fileSystem();
    if (files && files->isFile(storage, path)) {
        if (basePath.empty()) {
            // A file at the top of its storage has the storage's top as its folder, not its own name.
            setBaseLocation(storage, path.find('/') != std::string::npos ? FileSystem::getParentPath(path) : "");
        }
        view->loadFile(path, storage);
        return;
    }
    if (basePath.empty()) {
        setBaseLocation(storage, path);
    }
    std::vector<std::string> pages;
    try {
        pages = files ? files->listContentsOfDirectory(storage, path, HTML_PAGE_PATTERN, false, false, false)
                      : std::vector<std::string>();
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Cannot list the folder '%s': %s", path, failure.what());
        return;
    }
    // The first name in byte order wins, whatever order the listing has: with "about.html" and
    // "index.html" it is "about.html". An empty list leaves the view with the page it had.
    std::sort(pages.begin(), pages.end());
    if (!pages.empty()) {
        view->loadFile(path + "/" + pages.front(), storage);
    }
}

// Builds the new view completely before letting the old one go. It works after end too: there is
// no old view to take down, and the new one is simply put in place. The base location is kept.
void JavaScriptServiceWebView::reset() {
    const SPWebView created = createWebView();
    std::vector<SPWebViewExtension> moved;
    for (const SPWebViewExtension& bridge : extensionBridges) {
        // A page object belongs to the view it was made with, so each extension gets a new one.
        // The old one is unbound first, so that the extension is not tied to two views at once.
        const SPWebViewExtension replacement = std::make_shared<WebViewExtension>(bridge->getExtension(), created);
        bridge->unbind();
        replacement->bind();
        moved.push_back(replacement);
    }
    if (webView) {
        // The listener goes before the old view ends, so its ending cannot reach loadFinished or
        // loadFailed.
        webView->removeWebViewListener(getSPThis<tc::gui::WebViewListener>());
        webView->end();
    }
    webView = created;
    extensionBridges = moved;
    webView->addWebViewListener(getSPThis<tc::gui::WebViewListener>());
}

void JavaScriptServiceWebView::show() {
    if (webView) {
        webView->fitToParent();
        webView->show();
    }
}

void JavaScriptServiceWebView::show(const tc::Rectangle& frame) {
    if (webView) {
        webView->setFrame(frame);
        webView->show();
    }
}

void JavaScriptServiceWebView::hide() {
    if (webView) {
        webView->hide();
    }
}

// Binds to the view of this moment; reset later moves the binding to the new one. Without a view
// the extension is dropped, not queued.
void JavaScriptServiceWebView::addJavaScriptExtension(const SPJavaScriptExtension& extension) {
    if (!extension || !webView) {
        return;
    }
    const SPWebViewExtension bridge = std::make_shared<WebViewExtension>(extension, webView);
    bridge->bind();
    extensionBridges.push_back(bridge);
}

void JavaScriptServiceWebView::setBaseLocation(FileSystem::StorageType storage, const std::string& path) {
    baseStorage = storage;
    if (!isURL(path)) {
        basePath = path;
        baseIsURL = false;
        return;
    }
    baseIsURL = true;
    const std::string::size_type slash = path.rfind('/');
    const std::string::size_type scheme = path.find("://");
    // Tells a slash of the scheme from one of the path. With "https", "://" is at 5 and its own
    // last slash at 7; if that is the last slash of all, 5 + 3 >= 7 holds and "/" is appended. A
    // last slash at 12 lies past the scheme, and the first 13 characters are kept.
    if (slash == std::string::npos || (scheme != std::string::npos && scheme + 3 >= slash)) {
        basePath = path + "/";
    } else {
        basePath = path.substr(0, slash + 1);
    }
}

// The page answers later, while the caller needs an answer now, so this one is false in every
// case. The real exit comes from the "Yes" button of ExitBox, through forceToFinish.
bool JavaScriptServiceWebView::shouldAppFinish() {
    if (!webView) {
        return false;
    }
    // Held weakly, so that a pending answer does not keep the service alive; if it has gone by
    // then, the answer is dropped.
    const std::weak_ptr<JavaScriptServiceWebView> self = getSPThis<JavaScriptServiceWebView>();
    webView->evaluateJavaScriptAsync(MAY_FINISH_SCRIPT, [self](std::string& result, const tc::SPError&) {
        const SPJavaScriptServiceWebView alive = self.lock();
        // Any other answer: the page declined, or handles the exit itself.
        if (alive && result == "true") {
            alive->confirmExit();
        }
    });
    return false;
}

// Called when the page's answer arrives, some time after shouldAppFinish returned, so the view is
// checked again.
void JavaScriptServiceWebView::confirmExit() {
    if (webView && webView->canGoBack()) {
        webView->goBack();
        return;
    }
    // An unanswered box and its listener hold each other, so replacing the pointer alone would
    // free neither. drop breaks that cycle; for an answered box it changes nothing.
    if (exitBox) {
        exitBox->drop();
    }
    exitBox = std::make_shared<ExitBox>();
    exitBox->show();
}

std::string JavaScriptServiceWebView::getURL() {
    return webView ? webView->getURL() : std::string();
}

void JavaScriptServiceWebView::setOption(int32 option) {
    if (webView) {
        webView->setOption(option);
    }
}

void JavaScriptServiceWebView::setWebGLEnabled(bool) {
    QPLX_LOG_ERROR_MODULE("JS", "setWebGLEnabled not implemented in JavaScriptServiceWebView");
}

SPJavaScriptExtension JavaScriptServiceWebView::createApplicationJSExtension() {
    return std::make_shared<ext::ApplicationJSExtensionWebView>(getSPThis<JavaScriptServiceWebView>());
}

SPWebView JavaScriptServiceWebView::getWebView() const {
    return webView;
}

SPJavaScriptService JavaScriptServiceWebView::getBridgeJavaScriptService() const {
    return bridgeService.lock();
}

// Both arguments are overwritten; the storage passed in is not read. With the base "game",
// "img/a.png" and "/img/a.png" both become "game/img/a.png". With an empty base the path stays as
// it is.
void JavaScriptServiceWebView::resolvePath(FileSystem::StorageType& storage, std::string& path) {
    if (isURL(path)) {
        storage = FileSystem::EXTERNAL_STORAGE;
        return;
    }
    if (baseIsURL) {
        storage = FileSystem::EXTERNAL_STORAGE;
        path = Application::getInstance()->getWebUtils()->resolveURL(basePath, path);
        return;
    }
    storage = baseStorage;
    if (!basePath.empty()) {
        path = basePath + (basePath.back() == '/' || (!path.empty() && path.front() == '/') ? "" : "/") + path;
    }
}

const std::vector<SPWebViewExtension>& JavaScriptServiceWebView::getExtensionBridges() const {
    return extensionBridges;
}

// ---- ApplicationListener ----

void JavaScriptServiceWebView::applicationLaunched(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationFinished(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationDeactivating(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationSuspended(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationActivatingFromSuspension(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationActivated(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationTick(const tc::framework::SPApplicationEvent&) {}
void JavaScriptServiceWebView::applicationEvent(const tc::framework::SPApplicationEvent&) {}

// ---- WebViewListener ----

void JavaScriptServiceWebView::loadStarted(const SPWebView&) {}

void JavaScriptServiceWebView::loadFinished(const SPWebView&) {
    // A copy: an extension's init may reach this service.
    const std::vector<SPWebViewExtension> bridges = extensionBridges;
    for (const SPWebViewExtension& bridge : bridges) {
        bridge->getExtension()->extensionInit();
    }
    // Comes after the extensions, so a listener that starts talking to the page finds them
    // initialised. An exception from an extension's init would leave the listeners untold.
    notifyPageLoaded();
}

// The extensions are not initialised for a failed page; only the listeners hear of it.
void JavaScriptServiceWebView::loadFailed(const SPWebView&, const tc::SPError& error) {
    notifyPageFailed(error);
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
