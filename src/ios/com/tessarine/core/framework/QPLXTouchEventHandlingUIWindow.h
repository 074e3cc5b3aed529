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
 phase on.

 It knows two touch layers, in this order: "PevrixJSView" (the GL view,
 which fills the window) and "WebView" (the web views shown over it, the one
 shown last on top). Each passes touches on at first. Switching
 "PevrixJSView" also switches the application's input
 (IOSInput::setEnabled). Where a touch goes is decided when it goes down,
 and holds until it ends, even when it leaves the view it went down on:
 - down on a shown web view of the "WebView" layer, while that layer passes
   touches on: the web view gets every phase of it, and the game gets them
   too, straight into the application's input (the GL view's tap
   recognizer does not see them: a tap on a page is no tap on the game);
 - anywhere else: the GL view gets it, as its own touch.
 So the game hears every touch once, and a page only those that began on it.
 A web view takes one touch at a time (it takes them as its mouse): a
 second touch that goes down on it while one is held goes to the game only.
 Main thread only.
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

    /*!
     @class WebLayerView
     A view shown over the GL view that takes the touches that go down on
     it: a web view. Its positions are the window's points.
    */
    class WebLayerView {
    public:
        virtual ~WebLayerView() = default;
        virtual bool isHidden() = 0;
        /*! Whether the window's point lies on the view. */
        virtual bool pointInside(float32 x, float32 y) = 0;
        /*! A phase of the touch that went down on the view, at the window's point. */
        virtual void touch(Phase phase, float32 x, float32 y) = 0;
    };

    QPLXTouchEventHandlingUIWindow();
    ~QPLXTouchEventHandlingUIWindow();

    QPLXTouchEventHandlingUIWindow(const QPLXTouchEventHandlingUIWindow&) = delete;
    QPLXTouchEventHandlingUIWindow& operator=(const QPLXTouchEventHandlingUIWindow&) = delete;

    /*! view joins the window: it is the "PevrixJSView" layer's view. The window does not own it. */
    void didAddSubview(const std::shared_ptr<QPLXGLUIView>& view);
    /*! view leaves the window: the "PevrixJSView" layer has no view when it was that one. */
    void willRemoveSubview(const std::shared_ptr<QPLXGLUIView>& view);

    /*!
     A web view was shown: with name "WebView", view goes on top of the
     layer's views (it may be there already). Other names are ignored. The
     window does not own it.
    */
    void setTouchLayerView(const std::string& name, const std::shared_ptr<WebLayerView>& view);
    /*!
     A web view was hidden or ended: with name "WebView", view leaves the
     layer. The others shown stay: hiding one web view leaves the rest
     taking touches. Other names are ignored.
    */
    void removeTouchLayerView(const std::string& name, const std::shared_ptr<WebLayerView>& view);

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
     loses it when it ends or is cancelled. Each goes where it went down
     (see the class).
    */
    void sendEvent(Phase phase, const std::vector<Pointer>& pointers);

private:
    struct Layer {
        std::weak_ptr<QPLXGLUIView> view;
        bool passEventsTo;
    };

    struct WebLayer {
        // Bottom first.
        std::vector<std::weak_ptr<WebLayerView>> views;
        bool passEventsTo;
    };

    // A pointer down: its platform touch, a number never used twice, so that a touch that ends while no one
    // listens can never be taken for a later one; whether it went down on a web view, and which one takes it.
    struct Touch {
        uintptr_t number;
        bool overWebView;
        std::weak_ptr<WebLayerView> webView;
    };

    // Where a touch going down at the window's point goes.
    Touch hitTest(uintptr_t number, float32 x, float32 y);

    Layer pevrixJS;
    WebLayer webview;
    const std::vector<std::string> names;
    std::map<std::pair<int64, int64>, Touch> touches;
    uintptr_t lastTouch;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
