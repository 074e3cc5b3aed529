#include "com/tessarine/core/path/LineStripSegment.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

LineStripSegment::LineStripSegment(const Point3D& start, const std::vector<Point3D>& newPoints) {
    init(start, newPoints);
}

LineStripSegment::~LineStripSegment() = default;

void LineStripSegment::init(const Point3D& start, const std::vector<Point3D>& newPoints) {
    points.clear();
    points.reserve(newPoints.size() + 1);
    points.push_back(start);
    points.insert(points.end(), newPoints.begin(), newPoints.end());
    updatePath();
}

const Point3D& LineStripSegment::getEndSegmentPoint() const {
    return points.back();
}

const Point3D& LineStripSegment::getStartSegmentPoint() const {
    return points.front();
}

void LineStripSegment::getPosition(Point3D&, float32) const {
}

void LineStripSegment::getPositionFromLength(Point3D&, float32) const {
}

void LineStripSegment::getContour(std::vector<Point3D>& out, float32) const {
    out.insert(out.end(), points.begin(), points.end() - 1);
}

void LineStripSegment::updatePath() {
    // The box holds every point, so that what fills a strip's path (a gradient, a pattern) and what marks where a
    // drawing reached know where it lies; the length stays 0, as the strip answers no position queries.
    boundingBox.reset();
    for (const Point3D& point : points) {
        boundingBox.unite(point.x, point.y);
    }
}

int32 LineStripSegment::getType() const {
    return LINE_STRIP;
}

SPPathSegment LineStripSegment::clone() const {
    return std::make_shared<LineStripSegment>(*this);
}

void LineStripSegment::centerAtAABB(float32 x, float32 y) {
    for (Point3D& point : points) {
        translatePoint(point, -x, -y);
    }
    boundingBox.translate(-x, -y);
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
