/*
 * Turns quadratic and cubic Bézier curves into a stored polyline and takes length, box and contour
 * from it. Both init overloads store the control points and finish with updatePath, which halves
 * the curve recursively until a piece is flat enough, then measures the points it kept.
 * getPosition does not use the polyline but evaluates the curve's own formula. The cubic flag
 * selects the formula, the end point, the subdivision and the export form, so it has to be set
 * before updatePath runs.
 */
#include "com/tessarine/core/path/BezierSegment.h"

#include <cmath>
#include <cstdio>

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// Below this a control point counts as lying on the chord.
const float32 collinearityEpsilon = 1e-30f;

// How far (squared measures, compared directly) a piece may stray from its chord.
const float32 distanceTolerance = 0.5f;

// Subdivision deeper than this stops without adding points.
const int32 recursionLimit = 16;

float32 squaredDistance(float32 x1, float32 y1, float32 x2, float32 y2) {
    const float32 dx = x2 - x1;
    const float32 dy = y2 - y1;
    return dx * dx + dy * dy;
}

// The mean of two coordinates in double precision, rounded back.
float32 preciseMidpoint(float32 a, float32 b) {
    // A float32 sum could overflow for very large coordinates; the float64 sum cannot.
    return static_cast<float32>((static_cast<float64>(a) + static_cast<float64>(b)) / 2.0);
}

// For a control point on the chord's line: its squared distance from the chord, given its projection
// parameter along the chord (d) from (x1, y1) by (dx, dy) to (x4, y4).
float32 distanceFromChord(float32 px, float32 py, float32 d, float32 x1, float32 y1, float32 dx, float32 dy,
                          float32 x4, float32 y4) {
    // Outside 0 to 1 the nearest point of the chord is one of its ends. On a chord from (0, 0) to
    // (10, 0), the point (12, 0) has d = 1.2 and gives 4, its squared distance from (10, 0).
    if (d <= 0.0f) {
        return squaredDistance(px, py, x1, y1);
    }
    if (d >= 1.0f) {
        return squaredDistance(px, py, x4, y4);
    }
    return squaredDistance(px, py, x1 + d * dx, y1 + d * dy);
}

} // namespace

BezierSegment::BezierSegment(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2) {
    init(x0, y0, x1, y1, x2, y2);
}

BezierSegment::BezierSegment(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3,
                             float32 y3) {
    init(x0, y0, x1, y1, x2, y2, x3, y3);
}

BezierSegment::~BezierSegment() = default;

void BezierSegment::init(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2) {
    cubic = false;
    p0 = Point3D(x0, y0, 0.0f);
    p1 = Point3D(x1, y1, 0.0f);
    p2 = Point3D(x2, y2, 0.0f);
    // A segment that was cubic before must not keep its old fourth point.
    p3 = Point3D();
    updatePath();
}

void BezierSegment::init(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3,
                         float32 y3) {
    cubic = true;
    p0 = Point3D(x0, y0, 0.0f);
    p1 = Point3D(x1, y1, 0.0f);
    p2 = Point3D(x2, y2, 0.0f);
    p3 = Point3D(x3, y3, 0.0f);
    updatePath();
}

const Point3D& BezierSegment::getEndSegmentPoint() const {
    return cubic ? p3 : p2;
}

const Point3D& BezierSegment::getStartSegmentPoint() const {
    return p0;
}

void BezierSegment::getPosition(Point3D& out, float32 t) const {
    // Only x and y of out are written; its z stays as the caller left it.
    t = wrapParameter(t);
    const float32 u = 1.0f - t;
    if (cubic) {
        const float32 a = u * u * u;
        const float32 b = 3.0f * u * u * t;
        const float32 c = 3.0f * u * t * t;
        const float32 d = t * t * t;
        out.x = a * p0.x + b * p1.x + c * p2.x + d * p3.x;
        out.y = a * p0.y + b * p1.y + c * p2.y + d * p3.y;
    } else {
        // The weights sum to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so x coordinates 0, 10 and
        // 20 give 10.
        const float32 a = u * u;
        const float32 b = 2.0f * u * t;
        const float32 c = t * t;
        out.x = a * p0.x + b * p1.x + c * p2.x;
        out.y = a * p0.y + b * p1.y + c * p2.y;
    }
}

void BezierSegment::getPositionFromLength(Point3D& out, float32 distance) const {
    // The length here is that of the flattened polyline, not of the exact curve.
    getPosition(out, parameterOfLength(distance, length));
}

void BezierSegment::getContour(std::vector<Point3D>& out, float32) const {
    // The end point is left out because the next segment starts there; Contour::getContour adds
    // the last one of the path. The step is ignored, as the points were fixed by updatePath, which
    // always stores at least the two ends, so end() - 1 is valid.
    out.insert(out.end(), points.begin(), points.end() - 1);
}

void BezierSegment::updatePath() {
    points.clear();
    // The subdivision only adds points between the ends, so the first and last are stored here.
    points.push_back(p0);
    if (cubic) {
        subdivideCubic(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, 0);
    } else {
        subdivideQuadratic(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, 0);
    }
    points.push_back(getEndSegmentPoint());

    boundingBox.reset();
    boundingBox.unite(p0.x, p0.y);
    length = 0.0f;
    // The box encloses the polyline, not the control points, which may lie well outside the curve.
    for (std::size_t i = 0; i < points.size(); ++i) {
        boundingBox.unite(points[i].x, points[i].y);
        if (i > 0) {
            length += distanceBetween(points[i - 1], points[i]);
        }
    }
}

void BezierSegment::subdivideQuadratic(float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3,
                                       int32 level) {
    // The first call is level 0, so levels 0 to 16 are examined and a call at level 17 returns.
    // This bounds the recursion for curves that never pass the flatness test.
    if (level > recursionLimit) {
        return;
    }
    const float32 x12 = (x1 + x2) / 2.0f;
    const float32 y12 = (y1 + y2) / 2.0f;
    const float32 x23 = (x2 + x3) / 2.0f;
    const float32 y23 = (y2 + y3) / 2.0f;
    const float32 x123 = (x12 + x23) / 2.0f;
    const float32 y123 = (y12 + y23) / 2.0f;

    const float32 dx = x3 - x1;
    const float32 dy = y3 - y1;
    // This cross product is the control point's distance from the chord times the chord's length,
    // so the test below compares squares and needs neither a root nor a division. For (0, 0), (5,
    // 0.5), (10, 0) d is 5 and 25 <= 0.5 * 100, so (5, 0.25) is added; with (5, 1) d is 10, 100
    // exceeds 50 and the curve is split.
    float32 d = std::fabs((x2 - x3) * dy - (y2 - y3) * dx);
    if (d > collinearityEpsilon) {
        if (d * d <= distanceTolerance * (dx * dx + dy * dy)) {
            addPoint(x123, y123);
            return;
        }
    } else {
        // The control point lies on the chord's line.
        const float32 k = dx * dx + dy * dy;
        // Start and end coincide, so there is no direction to project on and dividing by k would
        // fail; the distance from that shared point is used.
        if (k == 0.0f) {
            d = squaredDistance(x1, y1, x2, y2);
        } else {
            d = ((x2 - x1) * dx + (y2 - y1) * dy) / k;
            // The control point lies between the ends, so the piece is the straight chord and
            // needs no point of its own.
            if (d > 0.0f && d < 1.0f) {
                return;
            }
            d = distanceFromChord(x2, y2, d, x1, y1, dx, dy, x3, y3);
        }
        // The curve overshoots an end of the chord. A small overshoot is kept as one point at the
        // control point: (0, 0), (-0.5, 0), (10, 0) gives 0.25, below 0.5. A larger one is split
        // further.
        if (d < distanceTolerance) {
            addPoint(x2, y2);
            return;
        }
    }
    // Both halves meet at (x123, y123), the curve's point at t = 0.5. The first half goes first so
    // that points are stored in order along the curve.
    subdivideQuadratic(x1, y1, x12, y12, x123, y123, level + 1);
    subdivideQuadratic(x123, y123, x23, y23, x3, y3, level + 1);
}

void BezierSegment::subdivideCubic(float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3,
                                   float32 x4, float32 y4, int32 level) {
    if (level > recursionLimit) {
        return;
    }
    const float32 x12 = (x1 + x2) / 2.0f;
    const float32 y12 = (y1 + y2) / 2.0f;
    const float32 x23 = (x2 + x3) / 2.0f;
    const float32 y23 = (y2 + y3) / 2.0f;
    const float32 x34 = (x3 + x4) / 2.0f;
    const float32 y34 = (y3 + y4) / 2.0f;
    const float32 x123 = preciseMidpoint(x12, x23);
    const float32 y123 = preciseMidpoint(y12, y23);
    const float32 x234 = preciseMidpoint(x23, x34);
    const float32 y234 = preciseMidpoint(y23, y34);
    const float32 x1234 = preciseMidpoint(x123, x234);
    const float32 y1234 = preciseMidpoint(y123, y234);

    const float32 dx = x4 - x1;
    const float32 dy = y4 - y1;
    // As in subdivideQuadratic, each value is a control point's distance from the chord times the
    // chord's length.
    float32 d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
    float32 d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
    const bool d2Significant = d2 > collinearityEpsilon;
    const bool d3Significant = d3 > collinearityEpsilon;
    const float32 chord = dx * dx + dy * dy;

    if (!d2Significant && !d3Significant) {
        // Both control points lie on the chord's line.
        const float32 k = chord;
        if (k == 0.0f) {
            d2 = squaredDistance(x1, y1, x2, y2);
            d3 = squaredDistance(x4, y4, x3, y3);
        } else {
            d2 = ((x2 - x1) * dx + (y2 - y1) * dy) / k;
            d3 = ((x3 - x1) * dx + (y3 - y1) * dy) / k;
            // With both control points between the ends the piece runs along the chord and needs
            // no point. If only one is, the distances below decide.
            if (d2 > 0.0f && d2 < 1.0f && d3 > 0.0f && d3 < 1.0f) {
                return;
            }
            d2 = distanceFromChord(x2, y2, d2, x1, y1, dx, dy, x4, y4);
            d3 = distanceFromChord(x3, y3, d3, x1, y1, dx, dy, x4, y4);
        }
        // The control point farther from the chord decides, and it is the one kept when the
        // overshoot is small.
        if (d2 > d3) {
            if (d2 < distanceTolerance) {
                addPoint(x2, y2);
                return;
            }
        } else if (d3 < distanceTolerance) {
            addPoint(x3, y3);
            return;
        }
    } else if (!d2Significant) {
        // Only the third point is off the chord's line, so its distance alone is tested.
        if (d3 * d3 <= distanceTolerance * chord) {
            addPoint(x23, y23);
            return;
        }
    } else if (!d3Significant) {
        if (d2 * d2 <= distanceTolerance * chord) {
            addPoint(x23, y23);
            return;
        }
    } else if ((d2 + d3) * (d2 + d3) <= distanceTolerance * chord) {
        // Both distances are added before squaring, so two bulges count together. For (0, 0), (3,
        // 0.3), (7, 0.3), (10, 0) the sum is 6 and 36 <= 50, which adds (5, 0.3), the middle of
        // the two control points.
        addPoint(x23, y23);
        return;
    }
    subdivideCubic(x1, y1, x12, y12, x123, y123, x1234, y1234, level + 1);
    subdivideCubic(x1234, y1234, x234, y234, x34, y34, x4, y4, level + 1);
}

void BezierSegment::addPoint(float32 x, float32 y) {
    points.push_back(Point3D(x, y, 0.0f));
}

int32 BezierSegment::getType() const {
    return cubic ? CUBIC_BEZIER : QUADRATIC_BEZIER;
}

SPPathSegment BezierSegment::clone() const {
    // The copy takes the flattened points along, so nothing is subdivided again.
    return std::make_shared<BezierSegment>(*this);
}

// Moving everything by the same amount leaves the shape and length unchanged, so the stored points
// are shifted instead of being flattened again.
void BezierSegment::centerAtAABB(float32 x, float32 y) {
    translatePoint(p0, -x, -y);
    translatePoint(p1, -x, -y);
    translatePoint(p2, -x, -y);
    translatePoint(p3, -x, -y);
    for (Point3D& point : points) {
        translatePoint(point, -x, -y);
    }
    boundingBox.translate(-x, -y);
}

void BezierSegment::exportToZEMB() const {
    if (cubic) {
        // The start point is not printed: the script continues from where the previous command
        // ended.
        std::printf("    .addCubicTo( %f,%f, %f,%f, %f,%f )\n", p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    } else {
        std::printf("    .addQuadricTo( %f,%f, %f,%f )\n", p1.x, p1.y, p2.x, p2.y);
    }
}

void BezierSegment::exportToCanvas() const {
    if (cubic) {
        std::printf("  ctx.bezierCurveTo(%f,%f,%f,%f,%f,%f);\n", p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    } else {
        std::printf("  ctx.quadraticCurveTo(%f,%f,%f,%f);\n", p1.x, p1.y, p2.x, p2.y);
    }
}

// On a quadratic curve the end point is index 2; index 3 gives the unused p3.
const Point3D& BezierSegment::getControlPoint(int32 index) const {
    switch (index) {
    case 1:
        return p1;
    case 2:
        return p2;
    case 3:
        return p3;
    default:
        return p0;
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
