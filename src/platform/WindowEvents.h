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

 Other events in the queue (keys, pointer) are dropped, so that the queue
 never fills up and loses a life-cycle event behind them. Made, used and
 destroyed on the main loop's thread; an empty callback ignores its event,
 and no callback may destroy the WindowEvents that calls it (stop the loop
 instead, and destroy it after).
*/
class WindowEvents : public MainLoopSource {
public:
    struct Callbacks {
        std::function<void()> focusLost;
        std::function<void()> focusGained;
        std::function<void()> minimised;
        std::function<void()> restored;
        /*! The window's close button, or the window system asking the program to quit; at most once a look. */
        std::function<void()> closeRequested;
        /*! The drawable's size changed: GLSurface::resize fits the default framebuffer to it. */
        std::function<void()> resized;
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
};

} // namespace platform

#endif
