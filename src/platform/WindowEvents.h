#ifndef PLATFORM_WINDOWEVENTS_H
#define PLATFORM_WINDOWEVENTS_H

#include <functional>

#include "platform/MainLoopSource.h"

namespace platform {

class MainLoop;

/*!
 @class WindowEvents
 The window's life-cycle events, delivered to callbacks on the main loop:
 focus lost and gained, minimised and restored (from minimised), close
 requested and resized. The window system's queue has no descriptor to wait
 on, so it is looked at every few milliseconds while the loop would
 otherwise sleep.

 The pointer becomes touches: the left mouse button is one pointer, and
 each finger of a touch screen another. Other events in the queue (keys,
 the other buttons) are dropped, so that the queue never fills up and loses
 a life-cycle event behind them. Made, used and
 destroyed on the main loop's thread; an empty callback ignores its event,
 and no callback may destroy the WindowEvents that calls it (stop the loop
 instead, and destroy it after).
*/
class WindowEvents : public MainLoopSource {
public:
    /*! One pointer going down, moving while down, or going up. */
    struct Pointer {
        enum Phase { DOWN, MOVE, UP };
        /*! The device of the mouse's pointer. */
        static const int64 MOUSE = -1;

        Phase phase;
        /*! MOUSE, or the touch device of a finger. */
        int64 device;
        /*! 0 for the mouse, else the finger on its device. */
        int64 id;
        /*! Where, in the window's points from its top-left corner. */
        float32 x;
        float32 y;
    };

    struct Callbacks {
        std::function<void()> focusLost;
        std::function<void()> focusGained;
        std::function<void()> minimised;
        std::function<void()> restored;
        /*! The window's close button, or the window system asking the program to quit; at most once a look. */
        std::function<void()> closeRequested;
        /*! The drawable's size changed: GLSurface::resize fits the default framebuffer to it. */
        std::function<void()> resized;
        /*! A pointer changed: the mouse's left button, or a finger. */
        std::function<void(const Pointer&)> pointer;
    };

    /*! Starts delivering the events of the program's windows to callbacks, on loop. */
    WindowEvents(MainLoop& loop, const Callbacks& callbacks);

    /*! Stops delivering. */
    ~WindowEvents() override;

    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    int64 prepare(std::vector<pollfd>& fds) override;
    void dispatch(const std::vector<pollfd>& fds) override;

private:
    MainLoop& loop;
    const Callbacks callbacks;
    const bool started; // false when SDL's event queue could not start: nothing is delivered then
    bool minimised;
    bool mouseDown; // the left button went down here: its moves and its release are the pointer's
};

} // namespace platform

#endif
