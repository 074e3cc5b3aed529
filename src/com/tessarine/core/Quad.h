#ifndef COM_TESSARINE_CORE_QUAD_H
#define COM_TESSARINE_CORE_QUAD_H

#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Rectangle.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Quad
 Four corners of a quadrilateral, in drawing order; a rectangle mapped through
 a transform becomes one. A plain value, copied freely.
*/
class Quad {
public:
    /*! Four corners at the origin. */
    Quad();

    /*! The rectangle's corners: (x, y), (maxX, y), (maxX, maxY), (x, maxY). */
    explicit Quad(const Rectangle& rectangle);

    const Point2D& getP1() const;
    const Point2D& getP2() const;
    const Point2D& getP3() const;
    const Point2D& getP4() const;
    void setP1(const Point2D& point);
    void setP2(const Point2D& point);
    void setP3(const Point2D& point);
    void setP4(const Point2D& point);

    /*! Moves the four corners by dx and dy. */
    void translate(float32 dx, float32 dy);

    /*! The smallest axis-aligned rectangle holding the four corners. */
    Rectangle getBoundingBox() const;

private:
    Point2D p1;
    Point2D p2;
    Point2D p3;
    Point2D p4;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
