#ifndef COM_TESSARINE_CORE_MATHUTILS_H
#define COM_TESSARINE_CORE_MATHUTILS_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class MathUtils
 Small numeric helpers of the graphics code: power-of-two texture sides and
 the sweeps of canvas arcs. Angles are in radians, measured from the positive
 x axis towards the positive y axis.
*/
class MathUtils {
public:
    /*! The smallest power of two not below value; 0 gives 0. */
    static uint64 nextPot(uint64 value);

    /*!
     The signed sweep of an arc from start to end in the given direction
     (anticlockwise when non-zero): in (0, 2π] clockwise and in [−2π, 0)
     anticlockwise. Angles are reduced modulo 2π first, and equal angles
     (within 1e-4, also 0 and 2π) make a full turn.
    */
    static float64 sweepAngle(float64 start, float64 end, int32 anticlockwise);

    /*!
     True when angle lies on the arc from start to end in the given direction.
     The start angle lies on every clockwise arc, but on an anticlockwise arc
     only when it is a full turn.
    */
    static bool isAngleInArc(float64 angle, float64 start, float64 end, int32 anticlockwise);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
