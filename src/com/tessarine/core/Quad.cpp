/*
 * Keeps four corners as independent points. Building from a rectangle fixes their order around the
 * outline, while the setters accept any point and check neither order nor shape. The bounding box
 * is computed anew from the corners on each call, so it follows every change.
 */
#include "com/tessarine/core/Quad.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace core {

Quad::Quad() {
}

Quad::Quad(const Rectangle& rectangle)
    : p1(rectangle.origin.x, rectangle.origin.y), p2(rectangle.getMaxX(), rectangle.origin.y),
      p3(rectangle.getMaxX(), rectangle.getMaxY()), p4(rectangle.origin.x, rectangle.getMaxY()) {
}

const Point2D& Quad::getP1() const {
    return p1;
}

const Point2D& Quad::getP2() const {
    return p2;
}

const Point2D& Quad::getP3() const {
    return p3;
}

const Point2D& Quad::getP4() const {
    return p4;
}

void Quad::setP1(const Point2D& point) {
    p1 = point;
}

void Quad::setP2(const Point2D& point) {
    p2 = point;
}

void Quad::setP3(const Point2D& point) {
    p3 = point;
}

void Quad::setP4(const Point2D& point) {
    p4 = point;
}

void Quad::translate(float32 dx, float32 dy) {
    p1.translate(dx, dy);
    p2.translate(dx, dy);
    p3.translate(dx, dy);
    p4.translate(dx, dy);
}

// Corner order does not matter: (0, 0), (4, 1), (3, 5), (-1, 4) give origin (-1, 0) and size 5 by
// 5.
Rectangle Quad::getBoundingBox() const {
    const float32 minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float32 minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float32 maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float32 maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

} // namespace core
} // namespace tessarine
} // namespace com
