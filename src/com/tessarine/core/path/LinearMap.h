#ifndef COM_TESSARINE_CORE_PATH_LINEARMAP_H
#define COM_TESSARINE_CORE_PATH_LINEARMAP_H

#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class LinearMap
 The linear part of a canvas transform, (x, y) → (a·x + c·y, b·x + d·y):
 what shapes an arc and a stroke's pen. A transform that keeps circles
 circles (a rotation and a uniform scale, mirrored or not) lets a path draw
 its arcs as circles and its strokes one width wide in device space; any
 other draws them as the ellipses and uneven widths its user space maps to.
 A plain value.
*/
class LinearMap {
public:
    /*! The identity. */
    LinearMap();
    LinearMap(float32 a, float32 b, float32 c, float32 d);

    /*! The linear part of the matrix's 2D affine transform (m[0], m[1], m[4], m[5]). */
    static LinearMap of(const TransformationMatrix& matrix);

    /*!
     Whether the matrix maps every circle to a circle: its linear part is a
     similarity and it has no projective row. Rounding left by products of
     rotations and scales is allowed for.
    */
    static bool keepsCircles(const TransformationMatrix& matrix);

    /*! Whether every number is finite. */
    bool isFinite() const;

    /*! a·d - b·c: negative for a mirroring map, 0 for one that flattens the plane onto a line. */
    float64 determinant() const;

    /*! How far the map stretches a unit vector at most (its largest singular value). */
    float64 largestStretch() const;

    void map(float64 x, float64 y, float32& outX, float32& outY) const;

    /*!
     The direction (unit vector) in the map's own space of the mapped vector
     (x, y); false when there is none (a zero vector, or a map that is not
     invertible).
    */
    bool unmappedDirection(float32 x, float32 y, float32& outX, float32& outY) const;

    bool operator==(const LinearMap& other) const;
    bool operator!=(const LinearMap& other) const { return !(*this == other); }

    float32 a;
    float32 b;
    float32 c;
    float32 d;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
