#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXTAPGESTURERECOGNIZER_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXTAPGESTURERECOGNIZER_H

#include <map>

#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Types.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class QPLXTapGestureRecognizer
 Finds the single and double taps among a view's touches. A touch that ends
 at most 300 ms after it began, at most 10 points from where it began, is a
 tap, at the point where it ended. A tap that ends at most 300 ms after the
 previous tap and at most 20 points from it is a double tap instead of a
 single one; a double tap, a touch that is no tap and a cancelled touch
 start the counting anew. So a double tap gives one single and one double
 tap. Times are the frame clock's, in nanoseconds. Main thread only.
*/
class QPLXTapGestureRecognizer {
public:
    /*! What the end of a touch was. */
    enum Tap { NO_TAP, SINGLE_TAP, DOUBLE_TAP };

    QPLXTapGestureRecognizer();

    /*! touch began at position at time; a touch that begins again starts anew. */
    void touchBegan(const void* touch, const ::com::tessarine::core::Point2D& position, int64 time);
    /*! touch ended at position at time: whether that was a tap. An unknown touch is none. */
    Tap touchEnded(const void* touch, const ::com::tessarine::core::Point2D& position, int64 time);
    /*! touch was cancelled: no tap. */
    void touchCancelled(const void* touch);

private:
    struct Start {
        ::com::tessarine::core::Point2D position;
        int64 time;
    };

    std::map<const void*, Start> started;
    bool hasLastTap;
    Start lastTap;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
