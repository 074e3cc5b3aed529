#ifndef COM_TESSARINE_CORE_PATH_POINTLISTS_H
#define COM_TESSARINE_CORE_PATH_POINTLISTS_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Point3D.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*! The flattened points of one contour. */
typedef std::vector<Point3D> PointList;
typedef std::shared_ptr<PointList> SPPointList;

/*! The flattened contours of a path, one list a contour, in drawing order. */
typedef std::vector<SPPointList> PointLists;
typedef std::shared_ptr<PointLists> SPPointLists;

/*!
 The z of a point that starts a separate line: the canvas's addLines marks
 the first point of every pair with it (the float whose bits are 0x540C949E).
 A stroke draws the marked point and the one after it as a line of their own.
*/
const float32 BREAK_MARKER_Z = 2415155216384.0f;

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
