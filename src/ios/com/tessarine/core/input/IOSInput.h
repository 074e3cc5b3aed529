#ifndef IOS_COM_TESSARINE_CORE_INPUT_IOSINPUT_H
#define IOS_COM_TESSARINE_CORE_INPUT_IOSINPUT_H

#include <set>
#include <vector>

#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/input/Input.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class IOSInput
 The platform's touch and gesture input: the GL view hands it the touches
 that fall on it and the taps it finds among them, the window those that
 went down on a web view over it, and it turns them into the Input's
 records and notifications.

 While disabled (the touch layer "PevrixJSView" switched off), every touch
 and tap that reaches it is ignored: no record changes and nobody is told.
 A touch that began then is unknown when it moves or ends, and gets a new
 record then. A touch that began while enabled and ends while disabled still
 has its record released, unnoticed, so that no finger long gone stays among
 the active touches of later events. An exception that a listener throws is logged at ERROR level
 and goes no further. Main thread only.
*/
class IOSInput : public ::com::tessarine::core::input::Input {
    QPLX_CLASS_OBJECT
public:
    /*! One platform touch of a touch phase. */
    struct PlatformTouch {
        /*! The platform touch: the same while it lasts, never the same for two touches at a time. */
        void* touch;
        /*! Its position, in points of the view it fell on, from the view's top-left corner. */
        float32 x;
        float32 y;
        int32 tapCount;
    };

    /*! Enabled. */
    IOSInput();
    ~IOSInput() override;

    /*! The application window's touch layers, in order: "PevrixJSView", "WebView". None without a window. */
    std::vector<std::string> getTouchLayerNames() override;
    /*! The window's layer name passes touches on (see QPLXTouchEventHandlingUIWindow::setPassTouchEventsToView). */
    void enableTouchLayer(const std::string& name) override;
    /*! The window's layer name passes touches on no more. */
    void disableTouchLayer(const std::string& name) override;

    /*!
     A phase of touches, in the order given: each touch's record is updated
     with its position and tap count (made first for a touch not seen yet);
     the end and cancel phases release it; then the touch listeners are told
     once, with all of them. Nothing while disabled.
    */
    void touchesBegan(const std::vector<PlatformTouch>& touches);
    void touchesMoved(const std::vector<PlatformTouch>& touches);
    void touchesEnded(const std::vector<PlatformTouch>& touches);
    void touchesCancelled(const std::vector<PlatformTouch>& touches);

    /*! The gesture listeners are told of a single or double tap at position, in the view's points; nothing while
        disabled. */
    void handleSingleTap(const ::com::tessarine::core::Point2D& position);
    void handleDoubleTap(const ::com::tessarine::core::Point2D& position);

    void setEnabled(bool enabled);
    bool isEnabled() const;

private:
    enum Phase { BEGAN, MOVED, ENDED, CANCELLED };

    void handleTouches(Phase phase, const std::vector<PlatformTouch>& touches);

    bool enabled;
    // The platform touches that have a record in the Input.
    std::set<void*> recorded;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
