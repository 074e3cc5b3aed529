/*
 * Describes an arc by centre, radius, start angle and signed sweep, optionally turned into part of
 * an ellipse by a linear map. init stores these and updatePath derives the end points, length and
 * bounding box from them, so a change to the inputs needs updatePath again. Angles belong to the
 * circle before shape is applied. getContour flattens the arc into points, whose number
 * countFlattenedPoints picks by length or, for a short arc, by sweep.
 */
#include "com/tessarine/core/path/ArcSegment.h"

#include <cmath>
#include <limits>

#include "com/tessarine/core/MathUtils.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

const float64 quarterTurn = M_PI / 2.0;

// An arc shorter than this many steps is flattened by its turns instead.
const int32 minimumStepsByLength = 16;

// Points per started quarter turn of a short arc.
const int32 pointsPerQuarterTurn = 8;

} // namespace

const int32 ArcSegment::MAXIMUM_FLATTENED_POINTS;
constexpr float32 ArcSegment::DEFAULT_ARC_STEP;

ArcSegment::ArcSegment(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 sweep, bool clockwise,
                       const LinearMap& shape) {
    init(cx, cy, radius, startAngle, sweep, clockwise, shape);
}

ArcSegment::~ArcSegment() = default;

void ArcSegment::init(float32 cx, float32 cy, float32 newRadius, float32 newStartAngle, float32 newSweep,
                      bool newClockwise, const LinearMap& newShape) {
    center = Point3D(cx, cy, 0.0f);
    radius = newRadius;
    startAngle = newStartAngle;
    sweep = newSweep;
    clockwise = newClockwise;
    shape = newShape;
    // A shape equal to the default LinearMap keeps the plain circle formulas; this must be settled
    // before updatePath, which branches on it.
    elliptical = newShape != LinearMap();
    updatePath();
}

// The end points come first: ellipticalLength starts from start, and both bounding boxes begin
// with start and end.
void ArcSegment::setup() {
    if (elliptical) {
        pointAt(startAngle, start);
        pointAt(startAngle + sweep, end);
        length = ellipticalLength();
        uniteEllipseExtremes();
        return;
    }
    const float32 endAngle = startAngle + sweep;
    start = Point3D(center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle), 0.0f);
    end = Point3D(center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle), 0.0f);
    length = radius * std::fabs(sweep);
    uniteCircleExtremes();
}

void ArcSegment::uniteCircleExtremes() {
    boundingBox.reset();
    boundingBox.unite(start.x, start.y);
    boundingBox.unite(end.x, end.y);
    // The extreme points of the circle that the arc passes.
    const struct {
        float32 angle;
        float32 x;
        float32 y;
    } extremes[] = {
        {0.0f, center.x + radius, center.y},
        {static_cast<float32>(quarterTurn), center.x, center.y + radius},
        {static_cast<float32>(M_PI), center.x - radius, center.y},
        {static_cast<float32>(3.0 * quarterTurn), center.x, center.y - radius},
    };
    // Half a turn clockwise from angle 0 at radius 10 about the origin ends at (-10, 0); only the
    // extreme (0, 10) on the way gives the box its height.
    for (const auto& extreme : extremes) {
        if (containsAngle(extreme.angle)) {
            boundingBox.unite(extreme.x, extreme.y);
        }
    }
}

void ArcSegment::uniteEllipseExtremes() {
    boundingBox.reset();
    boundingBox.unite(start.x, start.y);
    boundingBox.unite(end.x, end.y);
    // x = a·cos θ + c·sin θ turns where its derivative -a·sin θ + c·cos θ is 0, at atan2(c, a) and half a turn
    // further; y likewise at atan2(d, b).
    const float64 xTurn = std::atan2(static_cast<float64>(shape.c), static_cast<float64>(shape.a));
    const float64 yTurn = std::atan2(static_cast<float64>(shape.d), static_cast<float64>(shape.b));
    // With a 2, b 0, c 0 and d 1 these are 0, π, π/2 and 3π/2, the ends of the ellipse's axes.
    const float64 angles[] = {xTurn, xTurn + M_PI, yTurn, yTurn + M_PI};
    Point3D extreme;
    for (const float64 angle : angles) {
        if (containsAngle(static_cast<float32>(angle))) {
            pointAt(static_cast<float32>(angle), extreme);
            boundingBox.unite(extreme.x, extreme.y);
        }
    }
}

float32 ArcSegment::ellipticalLength() const {
    // The quarter turn begun counts as a whole one: a sweep of 2 gives 2.27, cut to 2, hence 16
    // chords.
    const float64 startedQuarterTurns = std::fabs(sweep) / quarterTurn + 1.0;
    // A sweep that is no number (or no sweep the sweep rule makes) has no length to measure.
    if (!(startedQuarterTurns < 16.0)) {
        return std::numeric_limits<float32>::quiet_NaN();
    }
    const int32 count = pointsPerQuarterTurn * static_cast<int32>(startedQuarterTurns);
    float64 total = 0.0;
    Point3D previous = start;
    Point3D point;
    for (int32 i = 1; i <= count; ++i) {
        pointAt(startAngle + sweep * static_cast<float32>(i) / static_cast<float32>(count), point);
        total += std::hypot(static_cast<float64>(point.x) - previous.x, static_cast<float64>(point.y) - previous.y);
        previous = point;
    }
    return static_cast<float32>(total);
}

void ArcSegment::pointAt(float32 angle, Point3D& out) const {
    if (!elliptical) {
        out.x = center.x + radius * std::cos(angle);
        out.y = center.y + radius * std::sin(angle);
        return;
    }
    float32 x = 0.0f;
    float32 y = 0.0f;
    shape.map(static_cast<float64>(radius) * std::cos(angle), static_cast<float64>(radius) * std::sin(angle), x, y);
    out.x = center.x + x;
    out.y = center.y + y;
}

bool ArcSegment::containsAngle(float32 angle) const {
    float64 sweepToAngle = MathUtils::sweepAngle(startAngle, angle, clockwise ? 0 : 1);
    if (!clockwise) {
        // An anticlockwise sweep is negative, so the test turns round: with a sweep of -2 an angle
        // at -1 is on the arc and one at -3 is not.
        return sweepToAngle >= sweep;
    }
    // An angle at the start can round to nearly a full turn; as 6.2831 it would exceed a sweep of
    // 1, as 0 it lies on the arc.
    if (std::fabs(sweepToAngle - 2.0 * M_PI) < 0.0001) {
        sweepToAngle = 0.0;
    }
    return sweepToAngle <= sweep;
}

const Point3D& ArcSegment::getEndSegmentPoint() const {
    return end;
}

const Point3D& ArcSegment::getStartSegmentPoint() const {
    return start;
}

void ArcSegment::getPosition(Point3D& out, float32 t) const {
    // Equal steps of t are equal steps of angle, which on an ellipse are not equal distances.
    const float32 angle = startAngle + wrapParameter(t) * sweep;
    if (elliptical) {
        pointAt(angle, out);
        return;
    }
    out.x = center.x + radius * std::cos(angle);
    out.y = center.y + radius * std::sin(angle);
}

void ArcSegment::getPositionFromLength(Point3D& out, float32 distance) const {
    // A distance past the end starts over: 25 on a length of 10 becomes 5.
    getPosition(out, parameterOfLength(std::fmod(distance, length), length));
}

int32 ArcSegment::countFlattenedPoints(float32 arcStep) const {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) ||
        !std::isfinite(startAngle) || !std::isfinite(sweep) || !std::isfinite(length)) {
        return 0;
    }
    // A render quality of 0, negative or NaN would divide by nothing.
    if (elliptical && !shape.isFinite()) {
        return 0;
    }
    const float64 step = arcStep > 0.0f && std::isfinite(arcStep) ? arcStep : DEFAULT_ARC_STEP;
    const float64 flatteningLength =
        elliptical ? std::fabs(static_cast<float64>(radius) * sweep) * shape.largestStretch() : length;
    const float64 steps = flatteningLength / step;
    // Written as a negation so that NaN takes the cap too, before the cast to int32.
    if (!(steps < MAXIMUM_FLATTENED_POINTS)) {
        return MAXIMUM_FLATTENED_POINTS;
    }
    int32 count = static_cast<int32>(steps);
    // Radius 5 and sweep 2 give a length of 10; at a step of 1 that is 10 steps, under 16, so the
    // count becomes 8 for each of 2 started quarter turns, 16.
    if (count < minimumStepsByLength) {
        const float64 startedQuarterTurns = std::fabs(sweep) / quarterTurn + 1.0;
        if (startedQuarterTurns * pointsPerQuarterTurn >= MAXIMUM_FLATTENED_POINTS) {
            return MAXIMUM_FLATTENED_POINTS;
        }
        count = pointsPerQuarterTurn * static_cast<int32>(startedQuarterTurns);
    }
    return count;
}

void ArcSegment::getContour(std::vector<Point3D>& out, float32 arcStep) const {
    const int32 count = countFlattenedPoints(arcStep);
    Point3D point;
    for (int32 i = 0; i < count; ++i) {
        // The parameter runs from 0 to (count - 1) / count, so the arc's end point is left out: 16
        // points stop at 15/16. A count of 0 skips the loop and with it the division.
        getPosition(point, static_cast<float32>(i) / static_cast<float32>(count));
        out.push_back(point);
    }
}

void ArcSegment::updatePath() {
    setup();
}

int32 ArcSegment::getType() const {
    return ARC;
}

SPPathSegment ArcSegment::clone() const {
    return std::make_shared<ArcSegment>(*this);
}

int32 ArcSegment::getWindingRule() const {
    // An elliptical arc turns in its own space's direction, reversed on the screen by a mirroring shape.
    const bool clockwiseOnScreen = elliptical && shape.determinant() < 0.0 ? !clockwise : clockwise;
    return clockwiseOnScreen ? WINDING_CLOCKWISE : WINDING_ANTICLOCKWISE;
}

// Moves the derived points and box along with the centre instead of calling updatePath; length,
// angles and shape do not depend on position.
void ArcSegment::centerAtAABB(float32 x, float32 y) {
    translatePoint(start, -x, -y);
    translatePoint(end, -x, -y);
    translatePoint(center, -x, -y);
    boundingBox.translate(-x, -y);
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
