#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIVIEWCONTROLLER_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIVIEWCONTROLLER_H

#include <functional>
#include <memory>

#include "com/tessarine/core/Types.h"
#include "platform/FrameDriver.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

class IOSApplication;

/*!
 @class QPLXUIViewController
 The root view controller. It drives the frame: its display link calls tick,
 which updates the application's timer, tells every application listener
 (applicationTick) and presents the GL drawable; this is the system's only
 main loop. It also asks the application's decision maker the rotation
 questions, and tells the application when another view takes the touches.
 Main thread only.
*/
class QPLXUIViewController : public std::enable_shared_from_this<QPLXUIViewController> {
public:
    /*! The platform's interface orientations. */
    enum InterfaceOrientation { PORTRAIT = 1, PORTRAIT_UPSIDE_DOWN = 2, LANDSCAPE_RIGHT = 3, LANDSCAPE_LEFT = 4 };

    /*! The platform's mask of all four orientations. */
    static const uint32 ALL_ORIENTATIONS = 30;

    explicit QPLXUIViewController(const std::shared_ptr<IOSApplication>& application);

    std::shared_ptr<IOSApplication> getIOSApplication() const;

    /*! Starts the display link with the frame interval the application's frame period asks for. */
    void start();
    /*!
     Stops the frames: no tick and no present until start. While the clock
     keeps stepping (setStepsWhileStopped) the display link goes on running
     idle frames, which only the two observers and the sound see.
    */
    void stop();
    bool isAnimating() const;

    /*!
     Headless runs move time only with the frames, so a run whose frames are
     stopped (a paused game, the exit box) would never reach its frame count,
     its simulation lines or its delayed calls. With this on, stopped frames
     keep stepping the clock as idle frames. Turning it off while stopped
     stops the display link for good. Off until set.
    */
    void setStepsWhileStopped(bool steps);
    /*! The display link's refreshes per frame while it runs. */
    uint32 getFrameInterval() const;

    /*! One frame: the frame-start observer, timer update, applicationTick to every listener, present, then
        (headless) the frame's sound. */
    void tick();

    /*! Called at the start of every frame, before anything of it; the program runs its simulation file there. */
    void setFrameStartObserver(const std::function<void()>& observer);

    /*! Called after every frame; the program uses it to count frames. */
    void setFrameObserver(const std::function<void()>& observer);

    /*! May the interface turn to the orientation (a platform orientation)? */
    bool shouldAutorotateToInterfaceOrientation(int orientation);
    /*! May the interface turn at all? */
    bool shouldAutorotate();
    /*! The platform mask of the orientations the interface supports. */
    uint32 supportedInterfaceOrientations();

    /*! The interface orientation: landscape left when the view is wider than high, else portrait. */
    int interfaceOrientation() const;

    /*! Notices of a turn of the interface, from or to a platform orientation. */
    void willRotateToInterfaceOrientation(int orientation);
    void didRotateFromInterfaceOrientation(int fromOrientation);

    /*!
     Asks the supported-orientations and may-rotate questions and logs the
     answers: with no device to turn, this is all the rotation there is.
    */
    void askRotationQuestions();

    /*!
     Asks the rotation questions again, as presenting a view controller does
     on a device, and tells the application on the next pass of the main loop
     that touches in progress are lost (event 18).
    */
    void presentViewController();

    /*! Application event 18. */
    void notifyTouchLostFocus();

private:
    std::shared_ptr<IOSApplication> iosApplication;
    platform::FrameDriver displayLink;
    bool animating;
    bool stepsWhileStopped;
    std::function<void()> frameObserver;
    std::function<void()> frameStartObserver;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
