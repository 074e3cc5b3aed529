#ifndef COM_TESSARINE_CORE_RECTANGLE_H
#define COM_TESSARINE_CORE_RECTANGLE_H

#include "com/tessarine/core/Dimension2D.h"
#include "com/tessarine/core/Point2D.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Rectangle
 An axis-aligned rectangle: its origin (the corner of the smallest
 coordinates) and its size. A plain value, copied freely.
*/
class Rectangle {
public:
    /*! The empty rectangle at the origin. */
    Rectangle();
    Rectangle(const Point2D& origin, const Dimension2D& size);
    Rectangle(float32 x, float32 y, float32 width, float32 height);

    /*! Moves the origin by dx and dy. */
    void translate(float32 dx, float32 dy);

    /*! x + width. */
    float32 getMaxX() const;

    /*! y + height. */
    float32 getMaxY() const;

    /*!
     Becomes the smallest rectangle holding this one and other. A rectangle
     whose size is empty (a side of 0 or less) holds nothing: uniting with one
     changes nothing, and an empty rectangle united becomes a copy of other.
    */
    void unite(const Rectangle& other);

    Point2D origin;
    Dimension2D size;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
