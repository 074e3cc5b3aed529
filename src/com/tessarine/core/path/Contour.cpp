/*
 * Builds a path out of lines, curves, arcs, rectangles and strips, and treats the chain as one
 * segment that can be measured, sampled, flattened, copied and printed. The drawing methods take a
 * segment from a pool, pass it to addSegment and move the current point to where the next one
 * starts. addSegment appends it and calls updatePath, which extends the length and box and
 * rebuilds the time table that getPosition searches. The segment list holds bare pointers: the
 * pools own the drawn segments, and clones owns those of a copied contour.
 */
#include "com/tessarine/core/path/Contour.h"

#include <cmath>
#include <cstdio>

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// The room the vectors start with: what a typical frame's path needs.
const std::size_t initialRects = 20;
const std::size_t initialLines = 100;
const std::size_t initialArcs = 50;
const std::size_t initialCurves = 50;
const std::size_t initialStrips = 5;
const std::size_t initialSegments = 100;

// The number of the next contour exported as a script path.
int32 exportedContours = 0;

// Returned by reference as the start and end of an empty path, so it has to outlive the calls.
const Point3D origin;

} // namespace

Contour::Contour()
    : closed(false), currentPointSet(false), kind(CONTOUR), rects(initialRects), lines(initialLines),
      arcs(initialArcs), curves(initialCurves), strips(initialStrips) {
}

Contour::~Contour() = default;

// The segment list points into the pools and clones, so all of them are emptied together. The
// vectors keep their capacity for the next path.
void Contour::reset() {
    kind = CONTOUR;
    segments.clear();
    timeTable.clear();
    currentPointSet = false;
    closed = false;
    length = 0.0f;
    boundingBox.reset();
    rects.releaseAll();
    lines.releaseAll();
    arcs.releaseAll();
    curves.releaseAll();
    strips.releaseAll();
    clones.clear();
}

void Contour::setCurrentPoint(float32 x, float32 y) {
    setCurrentPointCoordinates(x, y);
    currentPointSet = true;
}

// Leaves currentPointSet alone: if no point was set before, lineTo still treats the path as having
// none.
void Contour::setCurrentPointCoordinates(float32 x, float32 y) {
    currentPoint = Point2D(x, y);
}

const Point2D& Contour::getCurrentPoint() const {
    return currentPoint;
}

bool Contour::hasCurrentPoint() const {
    return currentPointSet;
}

// Without a current point there is nothing to draw from, so the first call only sets the point, as
// a move would.
void Contour::lineTo(float32 x, float32 y) {
    if (currentPointSet) {
        const float32 x0 = currentPoint.x;
        const float32 y0 = currentPoint.y;
        addSegment(lines.acquire([&](LinearSegment& line) { line.init(x0, y0, x, y); }, x0, y0, x, y));
    }
    setCurrentPoint(x, y);
}

void Contour::quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y) {
    const float32 x0 = currentPoint.x;
    const float32 y0 = currentPoint.y;
    // The same values are passed twice, in the callback that initialises a pooled curve and as
    // loose arguments in the constructor's order; a change to one must be made to the other.
    addSegment(curves.acquire([&](BezierSegment& curve) { curve.init(x0, y0, cpx, cpy, x, y); }, x0, y0, cpx, cpy,
                              x, y));
    setCurrentPoint(x, y);
}

void Contour::bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x, float32 y) {
    const float32 x0 = currentPoint.x;
    const float32 y0 = currentPoint.y;
    addSegment(curves.acquire([&](BezierSegment& curve) { curve.init(x0, y0, cp1x, cp1y, cp2x, cp2y, x, y); }, x0,
                              y0, cp1x, cp1y, cp2x, cp2y, x, y));
    setCurrentPoint(x, y);
}

void Contour::addArc(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 sweep, bool clockwise,
                     const LinearMap& shape) {
    // The arc is taken from the pool before the joining line is added because only the arc knows
    // its start point. With the current point at (0, 0), an arc of radius 10 around it from angle
    // 0 is preceded by a line to (10, 0).
    ArcSegment* arc =
        arcs.acquire([&](ArcSegment& pooled) { pooled.init(cx, cy, radius, startAngle, sweep, clockwise, shape); }, cx,
                     cy, radius, startAngle, sweep, clockwise, shape);
    if (!segments.empty() || currentPointSet) {
        lineTo(arc->getStartSegmentPoint().x, arc->getStartSegmentPoint().y);
    }
    addSegment(arc);
    setCurrentPoint(arc->getEndSegmentPoint().x, arc->getEndSegmentPoint().y);
}

void Contour::addRect(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3,
                      float32 y3) {
    setCurrentPoint(x0, y0);
    addSegment(rects.acquire([&](RectSegment& rect) { rect.reset(x0, y0, x1, y1, x2, y2, x3, y3); }, x0, y0, x1, y1,
                             x2, y2, x3, y3));
    // This kind stays until setType or reset changes it.
    kind = CONTOUR_RECT;
}

void Contour::addLineStrip(const std::vector<Point3D>& points) {
    // front() and back() below need at least one point.
    if (points.empty()) {
        return;
    }
    // A strip that opens the path starts at its own first point.
    if (!currentPointSet) {
        setCurrentPoint(points.front().x, points.front().y);
    }
    const Point3D start(currentPoint.x, currentPoint.y, 0.0f);
    addSegment(strips.acquire([&](LineStripSegment& strip) { strip.init(start, points); }, start, points));
    setCurrentPoint(points.back().x, points.back().y);
}

void Contour::closePath() {
    // With fewer than two segments nothing happens and closed stays false, even for a lone
    // rectangle or arc.
    if (segments.size() < 2) {
        return;
    }
    closed = true;
    const Point3D& start = segments.front()->getStartSegmentPoint();
    // The comparison is exact, so the smallest difference adds a closing line.
    if (start.x != currentPoint.x || start.y != currentPoint.y) {
        lineTo(start.x, start.y);
    }
}

void Contour::addSegment(PathSegment* segment) {
    segment->setOwner(this);
    // Room for the usual number at once, as the segment pools make it: only in a contour that is drawn.
    if (segments.capacity() == 0) {
        segments.reserve(initialSegments);
        timeTable.reserve(initialSegments);
    }
    segments.push_back(segment);
    updatePath();
}

bool Contour::isClosed() const {
    return closed;
}

void Contour::setType(int32 type) {
    kind = type;
}

// The pointers belong to this contour and are good only until it is reset or destroyed.
const std::vector<PathSegment*>& Contour::getSegments() const {
    return segments;
}

const std::vector<Contour::PathTimeInfo>& Contour::getTimeTable() const {
    return timeTable;
}

const Point3D& Contour::getEndSegmentPoint() const {
    return segments.empty() ? origin : segments.back()->getEndSegmentPoint();
}

const Point3D& Contour::getStartSegmentPoint() const {
    return segments.empty() ? origin : segments.front()->getStartSegmentPoint();
}

void Contour::getPosition(Point3D& out, float32 t) const {
    t = wrapParameter(t);
    std::size_t low = 0;
    std::size_t high = timeTable.size();
    // A binary search over the table, whose entries are in ascending order of start. With segments
    // of length 30 and 10 the entries are (0, 0.75) and (0.75, 0.25); t = 0.8 falls in the second
    // and becomes (0.8 - 0.75) / 0.25 = 0.2 along it.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const PathTimeInfo& entry = timeTable[middle];
        if (t < entry.start) {
            high = middle;
        } else if (t > entry.start + entry.fraction) {
            low = middle + 1;
        } else {
            // A segment without length has fraction 0 and would divide by zero.
            const float32 along = entry.fraction > 0.0f ? (t - entry.start) / entry.fraction : 0.0f;
            segments[middle]->getPosition(out, along);
            return;
        }
    }
    // Reached when the path is empty, or when rounding leaves t just past the last entry.
    const Point3D& end = getEndSegmentPoint();
    out.x = end.x;
    out.y = end.y;
}

void Contour::getPositionFromLength(Point3D& out, float32 distance) const {
    // fmod keeps the sign of the distance, so negative values count back from the end: on a path
    // of length 40, -10 becomes 30.
    distance = std::fmod(distance, length);
    if (distance < 0.0f) {
        distance += length;
    }
    float32 segmentStart = 0.0f;
    for (const PathSegment* segment : segments) {
        const float32 segmentEnd = segmentStart + segment->getLength();
        if (distance >= segmentStart && distance <= segmentEnd) {
            segment->getPositionFromLength(out, distance - segmentStart);
            return;
        }
        segmentStart = segmentEnd;
    }
    // A path of length 0 ends here, since fmod then gives NaN and no comparison holds.
    out.x = 0.0f;
    out.y = 0.0f;
}

void Contour::getContour(std::vector<Point3D>& out, float32 arcStep) const {
    // Curves and arcs leave out their own end point, so joints are not doubled; the end of the
    // whole path is added after the loop. Points are appended to whatever out already holds.
    for (const PathSegment* segment : segments) {
        segment->getContour(out, arcStep);
    }
    if (!segments.empty()) {
        out.push_back(segments.back()->getEndSegmentPoint());
    }
}

// Expects one call after each segment is appended, which addSegment makes: only the last segment's
// length is added to the total, so a second call would count it twice.
void Contour::updatePath() {
    if (segments.empty()) {
        return;
    }
    const PathSegment* added = segments.back();
    length += added->getLength();
    boundingBox.unionRectangle(added->getBoundingBox());

    timeTable.resize(segments.size());
    float32 start = 0.0f;
    // Each new segment changes the total and so every fraction. A line of length 30 alone has
    // fraction 1; after one of length 10 is added it has 0.75.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        timeTable[i].start = start;
        timeTable[i].fraction = length != 0.0f ? segments[i]->getLength() / length : 0.0f;
        start += timeTable[i].fraction;
    }
}

int32 Contour::getType() const {
    return kind;
}

SPPathSegment Contour::clone() const {
    // Copying the pointers would tie the copy to this contour's pools, so each segment is cloned
    // and kept alive by the copy's clones list. The measurements are copied as they are, without
    // going through addSegment.
    const SPContour copy = std::make_shared<Contour>();
    copy->clones.reserve(segments.size());
    for (const PathSegment* segment : segments) {
        const SPPathSegment segmentCopy = segment->clone();
        segmentCopy->setOwner(copy.get());
        copy->clones.push_back(segmentCopy);
        copy->segments.push_back(segmentCopy.get());
    }
    copy->timeTable = timeTable;
    copy->currentPoint = currentPoint;
    copy->currentPointSet = currentPointSet;
    copy->kind = kind;
    copy->length = length;
    copy->boundingBox = boundingBox;
    copy->closed = closed;
    return copy;
}

int32 Contour::getWindingRule() const {
    // The first segment speaks for the whole path.
    return segments.empty() ? WINDING_NONE : segments.front()->getWindingRule();
}

void Contour::centerAtAABB(float32 x, float32 y) {
    // A shift changes no lengths, so the time table stays valid.
    boundingBox.translate(-x, -y);
    for (PathSegment* segment : segments) {
        segment->centerAtAABB(x, y);
    }
}

void Contour::exportToZEMB() const {
    if (segments.empty()) {
        std::printf("\n\n// empty path!!!.\n");
        return;
    }
    // The counter is shared by all contours, which gives each exported path its own variable name.
    // Empty paths use up no number.
    const int32 number = exportedContours++;
    const Point3D& start = getStartSegmentPoint();
    std::printf("  var path%d= new ZEMB.Path();\n", number);
    std::printf("    path%d.beginPath(%f,%f)\n", number, start.x, start.y);
    for (const PathSegment* segment : segments) {
        segment->exportToZEMB();
    }
    std::printf("    .endPath();\n");
}

void Contour::exportToCanvas() const {
    exportAsCanvas("ctx.moveTo(%f,%f);\n");
}

void Contour::exportToPath() const {
    exportAsCanvas("    ctx.moveTo(%f,%f);\n");
}

// The format goes straight to printf and must take exactly two floating-point values, the start's
// x and y. The two callers differ only in indentation.
void Contour::exportAsCanvas(const char* moveToFormat) const {
    if (segments.empty()) {
        return;
    }
    const Point3D& start = getStartSegmentPoint();
    std::printf(moveToFormat, start.x, start.y);
    for (const PathSegment* segment : segments) {
        segment->exportToCanvas();
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
