#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXTOUCHEVENTHANDLINGUIWINDOW_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXTOUCHEVENTHANDLINGUIWINDOW_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

class QPLXGLUIView;

/*!
 @class QPLXTouchEventHandlingUIWindow
 The application window, where the pointers' touches enter: it keeps one
 platform touch per pointer from its touch down to its end, and hands each
 phase to the GL view, which fills the window.

 It knows two touch layers, in this order: "PevrixJSView" (the GL view) and
 "WebView". Each passes touches on at first. Switching "PevrixJSView" also
 switches the application's input (IOSInput::setEnabled); "WebView" only
 keeps its flag: there is no web view over the GL view to share touches
 with. Main thread only.
*/
class QPLXTouchEventHandlingUIWindow {
public:
    /*! The phases of a touch, with the platform's numbers. */
    enum Phase { BEGAN = 0, MOVED = 1, ENDED = 3, CANCELLED = 4 };

    /*! A pointer of a touch event: a device and a pointer of it, and where it is, in the window's points. */
    struct Pointer {
        int64 device;
        int64 id;
        float32 x;
        float32 y;
    };

    QPLXTouchEventHandlingUIWindow();
    ~QPLXTouchEventHandlingUIWindow();

    QPLXTouchEventHandlingUIWindow(const QPLXTouchEventHandlingUIWindow&) = delete;
    QPLXTouchEventHandlingUIWindow& operator=(const QPLXTouchEventHandlingUIWindow&) = delete;

    /*! view joins the window: it is the "PevrixJSView" layer's view. The window does not own it. */
    void didAddSubview(const std::shared_ptr<QPLXGLUIView>& view);
    /*! view leaves the window: the "PevrixJSView" layer has no view when it was that one. */
    void willRemoveSubview(const std::shared_ptr<QPLXGLUIView>& view);

    /*! "PevrixJSView", "WebView". */
    std::vector<std::string> getNamesOfTheViewsToPassTouchEventsTo() const;
    /*!
     Whether the layer name passes touches on. "PevrixJSView" also enables or
     disables the application's input; other names are ignored.
    */
    void setPassTouchEventsToView(const std::string& name, bool pass);

    /*!
     One touch event: the pointers that changed, all in phase. A pointer
     gets a new platform touch when it goes down (or first appears) and
     loses it when it ends or is cancelled. The GL view, when there is one,
     gets the phase with every pointer's touch.
    */
    void sendEvent(Phase phase, const std::vector<Pointer>& pointers);

private:
    struct Layer {
        std::weak_ptr<QPLXGLUIView> view;
        bool passEventsTo;
    };

    Layer pevrixJS;
    Layer webview;
    const std::vector<std::string> names;
    // Each pointer down, with its platform touch: a number never used twice, so that a touch that ends while no
    // one listens can never be taken for a later one.
    std::map<std::pair<int64, int64>, uintptr_t> touches;
    uintptr_t lastTouch;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
