/*
 * Drives a web view whose page is made only when a load, a showing or a script first needs it: a
 * WebKit page where GTK can show one, else a page that just runs scripts. Each load retires the
 * whole native view and starts a new one, so code that calls into a page holds the NativeView and
 * checks afterwards whether it is still the current one. Page events come back through
 * PageDelegate; scripts call bound methods by alerts with a prefix, which handleAlert sorts out.
 * Without a native view, before init or after end, most operations do nothing, but a load makes
 * one.
 */
#include "ios/com/tessarine/core/gui/IOSWebView.h"

#include <cstdio>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/gui/GUICreator.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"
#include "ios/com/tessarine/core/gui/IOSWebViewAddressRule.h"
#include "ios/com/tessarine/core/gui/IOSWebViewPageReader.h"
#include "platform/GtkWebPage.h"
#include "platform/MainLoop.h"
#include "platform/ScriptWebPage.h"
#include "platform/TextEncoding.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSWebView)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

using namespace ::com::tessarine::core;
using ::com::tessarine::core::framework::Application;

namespace {

const char* const MESSAGE_PREFIX = "pevrixjs://";
const char* const BINARY_PREFIX = "pevrixjb://";
// Both prefixes have this length, eight letters and "://"; hasPrefix relies on it, so a new prefix
// must match it or bring its own length.
const std::size_t PREFIX_LENGTH = 11;

const char* const TOUCH_LAYER = "WebView";

const char* const ASYNCHRONOUS_METHOD =
    "function () { alert('pevrixjs://%d' + "
    "JSON.stringify(window.pevrixjsCheckArgs.call(this,Array.prototype.slice.call(arguments)))); };";
// As above, but the result is read from the window once alert has returned. It is cleared first,
// so that a call that sets none does not return the result of the call before.
const char* const SYNCHRONOUS_METHOD =
    "function () { window.__PevrixJSResult = undefined; alert('pevrixjs://%d' + "
    "JSON.stringify(window.pevrixjsCheckArgs.call(this,Array.prototype.slice.call(arguments)))); return "
    "window.__PevrixJSResult; };";

float32 screenScale() {
    const float32 scale = QPLXMultiplatformAndObjectiveCUtils::getMainScreenScale();
    // setFrame divides by this, so a scale of zero or less becomes 1.
    return scale > 0 ? scale : 1.0f;
}

bool hasPrefix(const std::string& text, const char* prefix) {
    return text.size() > PREFIX_LENGTH && text.compare(0, PREFIX_LENGTH, prefix) == 0;
}

// Whether pages are real: the platform layer readied WebKit (a window with a display), and GTK opens the display
// for the first page. Told once.
bool realPages() {
    static bool told = false;
    // Leaves before told is set, so that the outcome is still logged if the toolkit starts later.
    if (!platform::GtkWebPage::isToolkitStarted()) {
        return false;
    }
    const bool started = platform::GtkWebPage::startPages();
    if (!told) {
        told = true;
        if (started) {
            QPLX_LOG_INFO_MODULE("WebView", "Web views show real pages");
        } else {
            QPLX_LOG_ERROR_MODULE("WebView", "Web views run pages of scripts only: %s", "the display cannot be opened");
        }
    }
    return started;
}

// Real pages where they can be, pages of scripts only otherwise.
std::shared_ptr<platform::WebPage> makePage(platform::WebPage::Delegate& delegate) {
    if (realPages()) {
        return std::make_shared<platform::GtkWebPage>(platform::MainLoop::getMain(), delegate);
    }
    // This page has no engine to fetch documents; it gets the reader as a function to read them
    // with.
    return std::make_shared<platform::ScriptWebPage>(platform::MainLoop::getMain(), delegate,
                                                     &IOSWebViewPageReader::read);
}

} // namespace

// Passes one native page's reports to its view while the view lives. Nothing
// thrown here may reach the page's engine.
class IOSWebView::PageDelegate : public platform::WebPage::Delegate {
public:
    explicit PageDelegate(const std::weak_ptr<IOSWebView>& view) : view(view) {}

    void pageLoadStarted() override {
        guard("loadStarted", [](IOSWebView& view) { view.notifyWebViewListenersLoadStarted(); });
    }

    void pageLoadFinished() override {
        guard("loadFinished", [](IOSWebView& view) {
            view.notifyWebViewListenersLoadFinished();
            // The bindings were numbered anew: the page's next documents start with them as they are now.
            view.updateStartScripts();
        });
    }

    void pageLoadFailed(int32 code, const std::string& message) override {
        guard("loadFailed", [code, message](IOSWebView& view) {
            view.notifyWebViewListenersLoadFailed(std::make_shared<Error>(code, message, SPObject()));
        });
    }

    void pageAlert(const std::string& text) override {
        guard("alert", [&text](IOSWebView& view) { view.handleAlert(text); });
    }

    void pageConsoleMessage(int32 level, const std::string& text) override {
        // The text goes in as an argument, never as the format, since a page may write percent
        // signs. Unknown levels are logged as INFO.
        switch (level) {
        case Logger::LEVEL_DEBUG:
            QPLX_LOG_DEBUG_MODULE("WebView", "%s", text);
            break;
        case Logger::LEVEL_WARNING:
            QPLX_LOG_WARNING_MODULE("WebView", "%s", text);
            break;
        case Logger::LEVEL_ERROR:
            QPLX_LOG_ERROR_MODULE("WebView", "%s", text);
            break;
        default:
            QPLX_LOG_INFO_MODULE("WebView", "%s", text);
        }
    }

    void pageScriptException(const std::string& message, int32 line, const std::string& file) override {
        std::string location;
        if (line > 0) {
            location += "Line: " + std::to_string(line);
        }
        if (!file.empty()) {
            location += " File: '" + file + "'";
        }
        if (!location.empty()) {
            location = " (" + location + ")";
        }
        QPLX_LOG_ERROR_MODULE("JS", "JavaScript Exception%s: %s", location, message);
    }

    std::string pageRefusal(const std::string& url) override {
        // An empty refusal means that the page may go there.
        const std::string refusal = IOSWebViewAddressRule::refusal(url);
        if (!refusal.empty()) {
            QPLX_LOG_ERROR_MODULE("WebView", "The page may not go to '%s': %s", url, refusal);
        }
        return refusal;
    }

    int pageOpenFile(const std::string& url, const std::string& page, int32& code, std::string& message) override {
        platform::OpenedFile file;
        // Judged against the page that asks as well as the address. On failure the caller finds
        // the reason in code and message, and gets -1 in place of a descriptor.
        code = IOSWebViewAddressRule::tryOpenForPage(page, url, file, message);
        if (code != 0) {
            QPLX_LOG_ERROR_MODULE("WebView", "The page cannot read '%s': %s", url, message);
            return -1;
        }
        // Passes the open descriptor on: from here it belongs to the caller.
        return file.release();
    }

private:
    template <typename Work> void guard(const char* what, const Work& work) {
        // Held for the call: a listener may drop the last other reference.
        const std::shared_ptr<IOSWebView> alive = view.lock();
        // The view is gone or being destroyed: the report has nobody to go to.
        if (!alive) {
            return;
        }
        try {
            work(*alive);
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("WebView", "%s: %s", what, failure.what());
        } catch (...) {
            QPLX_LOG_ERROR_MODULE("WebView", "%s: %s", what, "Unknown");
        }
    }

    // Weak, because the view owns the delegate through its NativeView; a shared pointer would be a
    // cycle that keeps the view alive.
    const std::weak_ptr<IOSWebView> view;
};

IOSWebView::IOSWebView() : IOSWebView(&makePage) {
}

IOSWebView::IOSWebView(const PageMaker& pageMaker) : pageMaker(pageMaker) {
}

IOSWebView::~IOSWebView() {
    // Closed explicitly, as a call still under way may hold the NativeView and with it the page
    // beyond the view's own life.
    if (nativeView && nativeView->page) {
        nativeView->page->close();
    }
}

void IOSWebView::init() {
    // Must come first: fitToParent does nothing without a native view. The page itself is not made
    // yet.
    createNativeView();
    hidden = true;
    fitToParent();
}

void IOSWebView::createNativeView() {
    auto created = std::make_shared<NativeView>();
    // Needs the view's shared pointer, so this cannot run from a constructor.
    created->delegate.reset(new PageDelegate(getSPThis<IOSWebView>()));
    nativeView = created;
}

std::shared_ptr<IOSWebView::NativeView> IOSWebView::viewWithPage() {
    if (!nativeView) {
        return nullptr;
    }
    if (!nativeView->page) {
        // Made without a script evaluated in it, which would wait for WebKit's page process to start: the bindings
        // reach the page as its start scripts, or when something is first evaluated in it.
        nativeView->page = pageMaker(*nativeView->delegate);
        // The frame may have been set while there was no page, when it was merely stored; the page
        // takes it over here. It starts invisible until show.
        nativeView->page->setFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        nativeView->page->setVisible(false);
        nativeView->page->setStartScripts(getJSObjectBindingScripts());
    }
    return nativeView;
}

std::shared_ptr<IOSWebView::NativeView> IOSWebView::viewWithBindings() {
    // Held: the bindings' scripts may end this view, or load another page, from within.
    const std::shared_ptr<NativeView> current = viewWithPage();
    if (!current || current->bindingsInPage) {
        return current;
    }
    current->bindingsInPage = true;
    // The flag above is set before this call: a binding script evaluated from here comes back to
    // viewWithBindings, and would otherwise start the injection again without end.
    injectJSObjectBindings();
    updateStartScripts();
    // Null when the scripts replaced or ended the native view, so that the caller's script does
    // not run in a page it was not meant for.
    return current == nativeView ? current : nullptr;
}

void IOSWebView::updateStartScripts() {
    if (nativeView && nativeView->page) {
        nativeView->page->setStartScripts(getJSObjectBindingScripts());
    }
}

void IOSWebView::addJSObjectBinding(const std::string& name, const std::vector<SPJSObjectBindingMethod>& methods,
                                    const std::string& script) {
    // Only kept while the page has no bindings yet: it gets every kept binding when they are first put in it.
    keepingBindingsOnly = nativeView && !(nativeView->page && nativeView->bindingsInPage);
    // While the flag is set, both ways to evaluate return at once, so adding bindings before the
    // first load makes no page. It must also be lowered when the base class throws, or the view
    // would evaluate nothing afterwards.
    try {
        AbstractWebView::addJSObjectBinding(name, methods, script);
    } catch (...) {
        keepingBindingsOnly = false;
        throw;
    }
    keepingBindingsOnly = false;
    // After the base class has stored the binding, so that the next document starts with it; a
    // document already loaded is not touched by this.
    updateStartScripts();
}

void IOSWebView::removeJSObjectBinding(const std::string& name) {
    AbstractWebView::removeJSObjectBinding(name);
    updateStartScripts();
}

void IOSWebView::tearDownNativeView() {
    if (!nativeView) {
        return;
    }
    const std::shared_ptr<NativeView> retired = nativeView;
    // Cleared before the page is closed: whatever closing sets off finds the view already without
    // it.
    nativeView.reset();
    leaveTouchLayer();
    loadingAnimation = false;
    if (retired->page) {
        retired->page->close();
    }
    platform::MainLoop& loop = platform::MainLoop::getMain();
    // The empty task owns the retired view until a later pass. This call may come from within one
    // of the page's own reports, and freeing the page there would pull it from under its running
    // code. When the loop takes no more tasks, retiredViews keeps it instead.
    if (loop.isFinished() || !loop.post([retired]() {})) {
        retiredViews.push_back(retired);
    }
}

void IOSWebView::end() {
    // The base class ends first, while the native view is still there.
    AbstractWebView::end();
    tearDownNativeView();
}

void IOSWebView::loadURL(const std::string& address) {
    QPLX_LOG_INFO("loadURL: %s", address);
    std::string encoded;
    for (const char letter : address) {
        // Only spaces are replaced: "a b.html" becomes "a%20b.html". Percent signs stay, so an
        // address that is already encoded is not encoded twice.
        encoded += letter == ' ' ? std::string("%20") : std::string(1, letter);
    }
    // What the load would fail with before anything is read fails it at once.
    std::string refusal = IOSWebViewAddressRule::refusal(encoded);
    if (refusal.empty() && ::com::tessarine::core::io::StorageConfinement::isFileURL(encoded)) {
        // The page's file by the rule its reads are held to, opened now: one that cannot be read fails the load
        // before a page is made, started and failed, as a page that found nothing to read reports it.
        platform::OpenedFile page;
        std::string why;
        // Three outcomes: 0 lets the load go on, and the file opened here serves only as the test;
        // REFUSED_CODE joins the refusals below; another code fails the load as a read error.
        const int32 code = IOSWebViewAddressRule::tryOpen(encoded, page, why);
        if (code == IOSWebViewAddressRule::REFUSED_CODE) {
            refusal = why;
        } else if (code != 0) {
            QPLX_LOG_ERROR_MODULE("WebView", "loadURL of '%s' failed: %s", encoded, why);
            // True: the listeners hear of a start before the failure. A refused address, below,
            // reports the failure alone.
            failLoad(code, why, true);
            return;
        }
    }
    if (!refusal.empty()) {
        QPLX_LOG_ERROR_MODULE("WebView", "loadURL refused '%s': %s", encoded, refusal);
        failLoad(IOSWebViewAddressRule::REFUSED_CODE, refusal, false);
        return;
    }
    // Every check is done by now, as this gives up the former page. The view stays hidden if it
    // was, and is shown otherwise.
    const bool wasHidden = startLoad();
    const std::shared_ptr<NativeView> current = viewWithPage();
    if (!wasHidden) {
        show();
    }
    // Another load or the view's end came in between; the page held here is no longer the view's,
    // so it is not loaded.
    if (current != nativeView) {
        return;
    }
    // Set only when a load goes ahead: startLoad cleared it, so getURL is empty after a refused or
    // failed load.
    url = encoded;
    // The page's start scripts give it the bindings, and its finished load installs them again.
    current->bindingsInPage = true;
    current->page->load(encoded);
}

bool IOSWebView::startLoad() {
    // Numbers the load, so that a failure posted for an earlier one can tell that it is out of
    // date.
    ++loads;
    // A view without a native view counts as shown, so that a load brings it on screen. Read
    // before the teardown, since init sets hidden.
    const bool wasHidden = nativeView ? hidden : false;
    const Rectangle keptFrame = nativeView ? frame : Rectangle();
    tearDownNativeView();
    init();
    // init has just fitted the frame to the parent; this puts back the one the view had, so a
    // frame set before a load survives it.
    frame = keptFrame;
    url.clear();
    return wasHidden;
}

void IOSWebView::failLoad(int32 code, const std::string& message, bool started) {
    // The view stays on its blank page, and its listeners hear of the failure as of any other load's.
    if (!startLoad()) {
        show();
    }
    reportFailedLoad(code, message, started);
}

void IOSWebView::reportFailedLoad(int32 code, const std::string& message, bool started) {
    // Posted, so that the listeners are called after loadURL or loadFile has returned. The task
    // holds only weak pointers and keeps neither the view nor its native view alive.
    const std::weak_ptr<IOSWebView> weak = getSPThis<IOSWebView>();
    const std::weak_ptr<NativeView> page = nativeView;
    const uint64 load = loads;
    platform::MainLoop::getMain().post([weak, page, load, code, message, started]() {
        const std::shared_ptr<IOSWebView> alive = weak.lock();
        // A later load, or the view's end, replaced the failed one.
        const auto current = [&alive, &page, load]() {
            const std::shared_ptr<NativeView> failed = page.lock();
            return alive && failed && alive->nativeView == failed && alive->loads == load;
        };
        if (!current()) {
            return;
        }
        try {
            if (started) {
                alive->notifyWebViewListenersLoadStarted();
                // Asked again, as a listener told of the start may have begun another load or
                // ended the view.
                if (!current()) {
                    return;
                }
            }
            alive->notifyWebViewListenersLoadFailed(std::make_shared<Error>(code, message, SPObject()));
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("WebView", "loadFailed: %s", failure.what());
        }
    });
}

void IOSWebView::loadFile(const std::string& path, io::FileSystem::StorageType storage) {
    const auto application = Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    if (!fileSystem) {
        QPLX_LOG_ERROR_MODULE("WebView", "No file system to find %s in", path);
        return;
    }
    std::string fullPath;
    try {
        fullPath = fileSystem->getFullPath(storage, path);
    } catch (const std::exception& refused) {
        // A path out of its storage root is refused as such an address is.
        QPLX_LOG_ERROR_MODULE("WebView", "loadFile refused '%s': %s", path, refused.what());
        failLoad(IOSWebViewAddressRule::REFUSED_CODE, refused.what(), false);
        return;
    }
    if (!fullPath.empty() && fullPath[0] == '/') {
        fullPath.erase(0, 1);
    }
    loadURL("file:///" + fullPath);
}

std::string IOSWebView::getURL() {
    // The stored address outlives the native view, but an ended view reports none.
    return nativeView ? url : std::string();
}

void IOSWebView::show() {
    const std::shared_ptr<NativeView> current = viewWithPage();
    if (!current) {
        return;
    }
    // A view shown again keeps its place among the others.
    if (hidden) {
        if (const auto window = QPLXMultiplatformAndObjectiveCUtils::getApplicationWindow()) {
            // Registers the view for touches; hide and the teardown take it out again.
            window->setTouchLayerView(TOUCH_LAYER, getSPThis<IOSWebView>());
        }
    }
    hidden = false;
    current->page->setVisible(true);
}

void IOSWebView::hide() {
    if (!nativeView) {
        return;
    }
    hidden = true;
    if (nativeView->page) {
        nativeView->page->setVisible(false);
    }
    // A hidden view must not go on taking touches meant for what lies beneath it.
    leaveTouchLayer();
}

void IOSWebView::leaveTouchLayer() {
    if (const auto window = QPLXMultiplatformAndObjectiveCUtils::getApplicationWindow()) {
        window->removeTouchLayerView(TOUCH_LAYER, getSPThis<IOSWebView>());
    }
}

bool IOSWebView::isHidden() {
    // Goes through isVisible, so a view without a native view is hidden whatever the flag says.
    return !isVisible();
}

bool IOSWebView::pointInside(float32 x, float32 y) {
    // Left and top edges belong to the view, right and bottom do not: with x 10 and width 100, 10
    // is inside and 110 is outside, so views side by side never share a point.
    return x >= frame.origin.x && y >= frame.origin.y && x < frame.origin.x + frame.size.width &&
           y < frame.origin.y + frame.size.height;
}

void IOSWebView::touch(framework::QPLXTouchEventHandlingUIWindow::Phase phase, float32 x, float32 y) {
    if (!nativeView || !nativeView->page) {
        return;
    }
    // The phase for an ended and a cancelled touch alike; the two differ in the position passed
    // below.
    platform::WebPage::PointerPhase pointerPhase = platform::WebPage::POINTER_UP;
    if (phase == framework::QPLXTouchEventHandlingUIWindow::BEGAN) {
        pointerPhase = platform::WebPage::POINTER_DOWN;
    } else if (phase == framework::QPLXTouchEventHandlingUIWindow::MOVED) {
        pointerPhase = platform::WebPage::POINTER_MOVE;
    }
    // From the window's coordinates to the page's: a touch at x 50 on a view at x 10 is at 40 in
    // the page.
    float32 pageX = x - frame.origin.x;
    float32 pageY = y - frame.origin.y;
    // A cancelled touch lets go away from the page, so that it clicks nothing.
    if (phase == framework::QPLXTouchEventHandlingUIWindow::CANCELLED) {
        pageX = -1;
        pageY = -1;
    }
    // Held: the page may end this view from within.
    const std::shared_ptr<NativeView> current = nativeView;
    current->page->pointer(pointerPhase, pageX, pageY);
}

bool IOSWebView::isVisible() {
    return nativeView && !hidden;
}

void IOSWebView::fitToParent() {
    if (!nativeView) {
        return;
    }
    // Taken over undivided, unlike the pixels given to setFrame. Without a page the frame is only
    // kept, and viewWithPage hands it on.
    frame = QPLXMultiplatformAndObjectiveCUtils::getApplicationViewBounds();
    if (nativeView->page) {
        nativeView->page->setFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
}

void IOSWebView::setFrame(const Rectangle& pixels) {
    if (!nativeView) {
        return;
    }
    // frame is kept in the window's units, not in pixels: at a scale of 2, a width of 640 pixels
    // is stored as 320.
    const float32 scale = screenScale();
    frame = Rectangle(pixels.origin.x / scale, pixels.origin.y / scale, pixels.size.width / scale,
                      pixels.size.height / scale);
    if (nativeView->page) {
        nativeView->page->setFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
}

Rectangle IOSWebView::getFrame() {
    return nativeView ? frame : Rectangle();
}

void IOSWebView::evaluateJavaScript(const std::string& script) {
    // The empty answer means that nobody waits for the result.
    evaluateWithoutWaiting(script, platform::WebPage::Answer());
}

void IOSWebView::evaluateWithoutWaiting(const std::string& script, const platform::WebPage::Answer& answered) {
    // The script is dropped here and answered is not called: there is either no native view, or a
    // binding is just being stored for later.
    if (!nativeView || keepingBindingsOnly) {
        return;
    }
    // Held: the bindings' scripts may end this view, or load another page, from within.
    const std::shared_ptr<NativeView> current = viewWithBindings();
    if (current) {
        current->page->evaluateWithoutWaiting(script, answered);
    }
}

std::string IOSWebView::evaluateJavaScriptWithResult(const std::string& script) {
    // An empty string is returned where nothing was run, which a caller cannot tell from a script
    // with an empty result.
    if (!nativeView || keepingBindingsOnly) {
        return std::string();
    }
    // Held: the script may end this view, or load another page, from within.
    const std::shared_ptr<NativeView> current = viewWithBindings();
    return current ? current->page->evaluate(script) : std::string();
}

void IOSWebView::evaluateJavaScriptAsync(const std::string& script, const EvaluationCallback& callback) {
    if (!nativeView) {
        return;
    }
    // Without a callback there is nothing to post, so the plain evaluation does.
    if (!callback) {
        evaluateJavaScript(script);
        return;
    }
    evaluateWithoutWaiting(script, [callback](const std::string& result) {
        // On a later pass in every case: a page that evaluates at once answers within the call.
        platform::MainLoop::getMain().post([callback, result]() {
            // The captured result is constant within this lambda, so the callback gets a copy of
            // its own. What it throws is logged here and does not reach the main loop.
            std::string text = result;
            try {
                callback(text, SPError());
            } catch (const std::exception& failure) {
                QPLX_LOG_ERROR_MODULE("WebView", "evaluateJavaScriptAsync: %s", failure.what());
            } catch (...) {
                QPLX_LOG_ERROR_MODULE("WebView", "evaluateJavaScriptAsync: %s", "Unknown");
            }
        });
    });
}

void IOSWebView::showLoadingAnimation() {
    if (nativeView) {
        // Just a flag, which a teardown clears: a load therefore ends the animation, and it has to
        // be asked for again.
        loadingAnimation = true;
    }
}

void IOSWebView::hideLoadingAnimation() {
    loadingAnimation = false;
}

bool IOSWebView::isShowingLoadingAnimation() const {
    return loadingAnimation;
}

void IOSWebView::setOption(int32) {
}

bool IOSWebView::canGoBack() {
    // Keeps no history to go back in, in line with goBack, which does nothing.
    return false;
}

void IOSWebView::goBack() {
}

std::string IOSWebView::getJSObjectBindingMethodScript(int32 methodNumber, bool asynchronous) {
    char buffer[1000];
    // Both templates are far shorter than the buffer, even with the longest number. A template of
    // 1000 characters or more would be cut off silently and leave a broken script.
    std::snprintf(buffer, sizeof(buffer), asynchronous ? ASYNCHRONOUS_METHOD : SYNCHRONOUS_METHOD, methodNumber);
    return buffer;
}

void IOSWebView::handleAlert(const std::string& text) {
    // Prefixed alerts are calls from bound methods and never reach the user. processMessage runs
    // within the page's alert, which is why a synchronous method can read its result right after
    // it.
    if (hasPrefix(text, MESSAGE_PREFIX)) {
        processMessage(text);
        return;
    }
    if (hasPrefix(text, BINARY_PREFIX)) {
        const std::size_t bracket = text.find('[');
        // Without a bracket there is no line between the method number and the data, so the
        // message is dropped.
        if (bracket == std::string::npos) {
            return;
        }
        std::string units;
        if (!platform::TextEncoding::encode(text.substr(bracket + 1), platform::TextEncoding::UTF16_LE, units)) {
            QPLX_LOG_ERROR_MODULE("WebView", "A binary message that is no valid text is dropped");
            return;
        }
        processMessageBinary(text.substr(0, bracket + 1), Data::New(units));
        return;
    }
    const auto application = Application::getInstance();
    const auto creator = application ? application->getGUICreator() : nullptr;
    // No application or no creator, as may be during start or shutdown: the alert is logged, so
    // that its text is not lost.
    if (!creator) {
        QPLX_LOG_WARNING_MODULE("WebView", "Alert without a GUI creator: %s", text);
        return;
    }
    // An ordinary alert of the page. The box has no listener, so nothing is told to the page when
    // it is closed.
    creator
        ->createMessageBox("Alert", text, ::com::tessarine::core::gui::SPMessageBoxListener(),
                           ::com::tessarine::core::gui::MessageBox::ONE_BUTTON, "Ok", "", "")
        ->show();
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
