#ifndef PLATFORM_FRAMEDRIVER_H
#define PLATFORM_FRAMEDRIVER_H

#include <functional>

#include "platform/MainLoopSource.h"
#include "platform/NumberTypes.h"

namespace platform {

class MainLoop;

/*!
 @class FrameDriver
 The display link: calls its frame callback on the main loop once every
 frame interval, counted in refreshes of a 60 Hz display, while it runs.

 How frames are paced follows platform::Clock. On the system's clock the
 frames fall due every interval / 60 seconds of real time; one that comes
 late is run at once, and the refreshes it missed are skipped, never caught
 up. On virtual time (headless runs) frames run back to back, and before each
 callback the driver advances the clock by exactly one frame period, so that
 N frames move it by exactly N periods (the nanoseconds are carried, so 60
 frames of 1/60 s make exactly one second) and the main loop's delayed calls
 fall due between the frames that cover their delay.

 In both modes the first frame comes one period after start. The driver
 lives on the main loop's thread: every call is made there. The callback may
 stop the driver or change its interval, but must not destroy it.
*/
class FrameDriver : public MainLoopSource {
public:
    typedef std::function<void()> FrameCallback;

    /*! Refreshes per second of the display the frame interval counts in. */
    static const uint32 refreshesPerSecond = 60;

    /*! A stopped driver with a frame interval of 1, on loop, which must outlive it. */
    explicit FrameDriver(MainLoop& loop);

    /*! Stops the driver. */
    ~FrameDriver() override;

    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    /*! The code run at each frame; an empty callback lets frames pass with nothing done. */
    void setFrameCallback(const FrameCallback& callback);

    /*!
     Sets how many display refreshes one frame lasts; 0 counts as 1. While the
     driver runs the next frame takes the new period, except on the system's
     clock, where the frame already scheduled keeps its time and the new
     period counts from it.
    */
    void setFrameInterval(uint32 refreshesPerFrame);

    /*! Display refreshes per frame (1 unless set). */
    uint32 getFrameInterval() const;

    /*! Starts calling the callback; does nothing while running. */
    void start();

    /*! Stops the frames; does nothing while stopped. */
    void stop();

    /*! True between start and stop. */
    bool isRunning() const;

    int64 prepare(std::vector<pollfd>& fds) override;
    void dispatch(const std::vector<pollfd>& fds) override;

private:
    // The length of the next frame in nanoseconds. Periods are not whole nanoseconds (1/60 s), so the remainder
    // of each division is carried to the next frame instead of being lost.
    int64 takeFrameStep();

    MainLoop& loop;
    FrameCallback callback;
    uint32 frameInterval;
    bool running;
    int64 stepRemainder; // nanoseconds times refreshesPerSecond not yet given to a frame
    int64 nextFrameTime; // when the next frame falls due on the system's clock
};

} // namespace platform

#endif
