/*
 * Sends each pointer's touch where it went down: an entry in the touches map, made by a hit test,
 * fixes the receiver until the touch ends. In one event, web views are called pointer by pointer,
 * while the game's touches are gathered into two lists and delivered afterwards, first those for
 * the GL view, then those over web views, straight to the input. Views are held weakly and locked
 * before use, so one that is gone takes no more touches.
 */
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"

#include <algorithm>

#include "com/tessarine/core/framework/Application.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/input/IOSInput.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::ios::com::tessarine::core::input::IOSInput;

namespace {

// One phase of touches to a GL view or an input, which have the same four calls.
template <typename Receiver>
void deliver(QPLXTouchEventHandlingUIWindow::Phase phase, const std::vector<IOSInput::PlatformTouch>& touches,
             Receiver& receiver) {
    switch (phase) {
    case QPLXTouchEventHandlingUIWindow::BEGAN:
        receiver.touchesBegan(touches);
        break;
    case QPLXTouchEventHandlingUIWindow::MOVED:
        receiver.touchesMoved(touches);
        break;
    case QPLXTouchEventHandlingUIWindow::ENDED:
        receiver.touchesEnded(touches);
        break;
    case QPLXTouchEventHandlingUIWindow::CANCELLED:
        receiver.touchesCancelled(touches);
        break;
    }
}

const char* const PEVRIXJS_VIEW = "PevrixJSView";
const char* const WEB_VIEW = "WebView";

} // namespace

QPLXTouchEventHandlingUIWindow::QPLXTouchEventHandlingUIWindow()
    : pevrixJS{std::weak_ptr<QPLXGLUIView>(), true}, webview{std::vector<std::weak_ptr<WebLayerView>>(), true},
      names{PEVRIXJS_VIEW, WEB_VIEW}, lastTouch(0) {
}

QPLXTouchEventHandlingUIWindow::~QPLXTouchEventHandlingUIWindow() = default;

void QPLXTouchEventHandlingUIWindow::didAddSubview(const std::shared_ptr<QPLXGLUIView>& view) {
    if (view) {
        pevrixJS.view = view;
    }
}

void QPLXTouchEventHandlingUIWindow::willRemoveSubview(const std::shared_ptr<QPLXGLUIView>& view) {
    // A view that leaves after a newer one has joined must not clear the newer one.
    if (view && pevrixJS.view.lock() == view) {
        pevrixJS.view.reset();
    }
}

void QPLXTouchEventHandlingUIWindow::setTouchLayerView(const std::string& name,
                                                       const std::shared_ptr<WebLayerView>& view) {
    if (name != WEB_VIEW || !view) {
        return;
    }
    // Taking the view out first avoids a second entry and moves it to the top: with page 1 below
    // page 2, showing page 1 again gives page 2 below page 1.
    removeTouchLayerView(name, view);
    webview.views.push_back(view);
}

void QPLXTouchEventHandlingUIWindow::removeTouchLayerView(const std::string& name,
                                                          const std::shared_ptr<WebLayerView>& view) {
    if (name != WEB_VIEW) {
        return;
    }
    std::vector<std::weak_ptr<WebLayerView>>& views = webview.views;
    views.erase(std::remove_if(views.begin(), views.end(),
                               [&view](const std::weak_ptr<WebLayerView>& kept) {
                                   const std::shared_ptr<WebLayerView> alive = kept.lock();
                                   // Entries whose view is gone are cleared out along the way; the
                                   // rest keep their order, which is their stacking.
                                   return !alive || alive == view;
                               }),
                views.end());
}

std::vector<std::string> QPLXTouchEventHandlingUIWindow::getNamesOfTheViewsToPassTouchEventsTo() const {
    return names;
}

void QPLXTouchEventHandlingUIWindow::setPassTouchEventsToView(const std::string& name, bool pass) {
    if (name == PEVRIXJS_VIEW) {
        pevrixJS.passEventsTo = pass;
        const ::com::tessarine::core::framework::SPApplication application =
            ::com::tessarine::core::framework::Application::getInstance();
        if (const auto input = std::dynamic_pointer_cast<IOSInput>(application ? application->getInput() : nullptr)) {
            input->setEnabled(pass);
        }
    } else if (name == WEB_VIEW) {
        // Read only when a touch goes down, so a touch already held on a web view still goes to it
        // after a switch.
        webview.passEventsTo = pass;
    }
}

QPLXTouchEventHandlingUIWindow::Touch QPLXTouchEventHandlingUIWindow::hitTest(uintptr_t number, float32 x, float32 y) {
    Touch touch{number, false, std::weak_ptr<WebLayerView>()};
    // With the layer switched off the web views take no touch, and the GL view under them gets it.
    if (!webview.passEventsTo) {
        return touch;
    }
    // The list runs from bottom to top, so the search starts at its end and the first match is the
    // topmost.
    for (auto view = webview.views.rbegin(); view != webview.views.rend(); ++view) {
        const std::shared_ptr<WebLayerView> alive = view->lock();
        if (!alive || alive->isHidden() || !alive->pointInside(x, y)) {
            continue;
        }
        touch.overWebView = true;
        // The page takes its touches as its one mouse, which is busy while another touch holds it.
        const bool held = std::any_of(touches.begin(), touches.end(),
                                      [&alive](const auto& other) { return other.second.webView.lock() == alive; });
        if (!held) {
            touch.webView = alive;
        }
        // Even when the page is held, the search ends here: the touch does not fall through to a
        // view below, and with no webView set it goes to the input only.
        break;
    }
    return touch;
}

void QPLXTouchEventHandlingUIWindow::sendEvent(Phase phase, const std::vector<Pointer>& pointers) {
    std::vector<IOSInput::PlatformTouch> onGLView;
    std::vector<IOSInput::PlatformTouch> overWebViews;
    for (const Pointer& pointer : pointers) {
        // Two devices may use the same pointer id, so the id alone could mix them up.
        const std::pair<int64, int64> key(pointer.device, pointer.id);
        std::map<std::pair<int64, int64>, Touch>::iterator touch = touches.find(key);
        if (phase == BEGAN || touch == touches.end()) {
            // The old entry has to go before the hit test, or a pointer that begins again could
            // find the web view held by itself.
            touches.erase(key);
            touch = touches.emplace(key, hitTest(++lastTouch, pointer.x, pointer.y)).first;
        }
        // The pointer is an identity only and is not followed here; numbers start at 1, as
        // lastTouch is raised before use.
        const IOSInput::PlatformTouch platformTouch{reinterpret_cast<void*>(touch->second.number), pointer.x, pointer.y,
                                                    1};
        (touch->second.overWebView ? overWebViews : onGLView).push_back(platformTouch);
        // overWebView outlives the web view: if the page goes during a touch, the game still gets
        // the rest through the input.
        if (const std::shared_ptr<WebLayerView> webView = touch->second.webView.lock()) {
            webView->touch(phase, pointer.x, pointer.y);
        }
        if (phase == ENDED || phase == CANCELLED) {
            touches.erase(touch);
        }
    }
    // The GL view fills the window: its points are the window's. Without it, the game has no touches.
    const std::shared_ptr<QPLXGLUIView> view = pevrixJS.view.lock();
    if (!view) {
        return;
    }
    if (!onGLView.empty()) {
        deliver(phase, onGLView, *view);
    }
    const ::com::tessarine::core::framework::SPApplication application =
        ::com::tessarine::core::framework::Application::getInstance();
    const auto input = std::dynamic_pointer_cast<IOSInput>(application ? application->getInput() : nullptr);
    if (!overWebViews.empty() && input) {
        deliver(phase, overWebViews, *input);
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
