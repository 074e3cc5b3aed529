#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"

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

const char* const PEVRIXJS_VIEW = "PevrixJSView";
const char* const WEB_VIEW = "WebView";

} // namespace

QPLXTouchEventHandlingUIWindow::QPLXTouchEventHandlingUIWindow()
    : pevrixJS{std::weak_ptr<QPLXGLUIView>(), true}, webview{std::weak_ptr<QPLXGLUIView>(), true},
      names{PEVRIXJS_VIEW, WEB_VIEW}, lastTouch(0) {
}

QPLXTouchEventHandlingUIWindow::~QPLXTouchEventHandlingUIWindow() = default;

void QPLXTouchEventHandlingUIWindow::didAddSubview(const std::shared_ptr<QPLXGLUIView>& view) {
    if (view) {
        pevrixJS.view = view;
    }
}

void QPLXTouchEventHandlingUIWindow::willRemoveSubview(const std::shared_ptr<QPLXGLUIView>& view) {
    if (view && pevrixJS.view.lock() == view) {
        pevrixJS.view.reset();
    }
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
        webview.passEventsTo = pass;
    }
}

void QPLXTouchEventHandlingUIWindow::sendEvent(Phase phase, const std::vector<Pointer>& pointers) {
    std::vector<IOSInput::PlatformTouch> platformTouches;
    for (const Pointer& pointer : pointers) {
        const std::pair<int64, int64> key(pointer.device, pointer.id);
        std::map<std::pair<int64, int64>, uintptr_t>::iterator touch = touches.find(key);
        if (phase == BEGAN || touch == touches.end()) {
            touch = touches.insert_or_assign(key, ++lastTouch).first;
        }
        platformTouches.push_back(
            IOSInput::PlatformTouch{reinterpret_cast<void*>(touch->second), pointer.x, pointer.y, 1});
        if (phase == ENDED || phase == CANCELLED) {
            touches.erase(touch);
        }
    }
    // There is no web view to share the touches with: they fall on the GL view, which fills the window.
    const std::shared_ptr<QPLXGLUIView> view = pevrixJS.view.lock();
    if (!view) {
        return;
    }
    switch (phase) {
    case BEGAN:
        view->touchesBegan(platformTouches);
        break;
    case MOVED:
        view->touchesMoved(platformTouches);
        break;
    case ENDED:
        view->touchesEnded(platformTouches);
        break;
    case CANCELLED:
        view->touchesCancelled(platformTouches);
        break;
    }
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
