/*
 * Keeps the owner, length and box that the kinds of path geometry share, and gives them small
 * helpers for distances and parameters. The length stays 0 until a derived kind computes it.
 */
#include "com/tessarine/core/path/PathSegment.h"

#include <cmath>

namespace com {
namespace tessarine {
namespace core {
namespace path {

PathSegment::PathSegment() : owner(nullptr), length(0.0f) {
}

PathSegment::~PathSegment() = default;

float32 PathSegment::initialPointX() const {
    return getStartSegmentPoint().x;
}

float32 PathSegment::finalPointX() const {
    return getEndSegmentPoint().x;
}

int32 PathSegment::getWindingRule() const {
    return WINDING_NONE;
}

void PathSegment::exportToZEMB() const {
}

void PathSegment::exportToCanvas() const {
}

void PathSegment::exportToPath() const {
}

Contour* PathSegment::getOwner() const {
    return owner;
}

void PathSegment::setOwner(Contour* newOwner) {
    owner = newOwner;
}

float32 PathSegment::getLength() const {
    return length;
}

const BoundingBox2D& PathSegment::getBoundingBox() const {
    return boundingBox;
}

// Both 0 and 1 pass through unchanged, so 1 still means the end point, while 2 becomes 0. fmod
// keeps the sign of t: -1.25 gives -0.25, and adding 1 makes it 0.75.
float32 PathSegment::wrapParameter(float32 t) {
    if (t < 0.0f || t > 1.0f) {
        t = std::fmod(t, 1.0f);
        if (t < 0.0f) {
            t += 1.0f;
        }
    }
    return t;
}

// The test keeps a segment of no length from dividing by zero; its distances all map to the start.
float32 PathSegment::parameterOfLength(float32 distance, float32 segmentLength) {
    return segmentLength > 0.0f ? distance / segmentLength : 0.0f;
}

void PathSegment::translatePoint(Point3D& point, float32 dx, float32 dy) {
    point.x += dx;
    point.y += dy;
}

float32 PathSegment::distanceBetween(const Point3D& a, const Point3D& b) {
    const float32 dx = b.x - a.x;
    const float32 dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
