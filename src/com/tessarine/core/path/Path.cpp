/*
 * Collects canvas drawing calls into contours and turns them into triangles for filling and
 * stroking. Points are mapped through the matrix as each call arrives, so the contours hold mapped
 * coordinates and a matrix set later affects only later calls. Building calls mark the cached
 * results stale; the point lists, the fill and the stroke are then rebuilt on demand, the last two
 * from the same lists. While the path holds only unjoined rectangles and arcs of one orientation,
 * general stays false and the fill takes the simple convex route; anything else sends it to the
 * general tessellator until beginPath.
 */
#include "com/tessarine/core/path/Path.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "com/tessarine/core/MathUtils.h"
#include "com/tessarine/core/path/ConvexFill.h"
#include "com/tessarine/core/path/StrokeTessellator.h"
#include "com/tessarine/core/path/Tessellator.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// The room the lists start with: a typical frame's path.
const std::size_t initialContours = 100;
const std::size_t initialPoints = 100;

// A sweep this close to a whole turn (2π less about 1e-4) makes a circle.
const float64 fullCircleSweep = 6.2830853071821124;

// The number of the next path exported as a script function.
int32 exportedPaths = 0;

float32 distance(float32 x0, float32 y0, float32 x1, float32 y1) {
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

// The angle of (x, y) in [0, 2π), from acos so that it agrees with the arc's own sweep rule.
float32 angleOf(float32 x, float32 y) {
    const float32 length = std::sqrt(x * x + y * y);
    const float32 angle = std::acos(x / length);
    // acos answers only from 0 to π, so the half with negative y is mirrored: (0, -1) gives π/2
    // and becomes 3π/2.
    return y < 0.0f ? static_cast<float32>(2.0 * M_PI) - angle : angle;
}

Color4<unsigned char> parsedColor(const std::string& text) {
    Color4<unsigned char> color;
    color.parseColor(text);
    return color;
}

} // namespace

const float32 Path::DEFAULT_RENDER_QUALITY = 20.0f;

Path::Path()
    : contoursInUse(0), currentContour(nullptr), general(false), orientation(WINDING_NONE), fillDirty(true),
      strokeDirty(true), pointListsDirty(true), renderQualityChanged(true), renderQuality(DEFAULT_RENDER_QUALITY),
      fillHandedOut(false), strokeHandedOut(false) {
    contours.reserve(initialContours);
    contourPool.reserve(initialContours);
    // There is a current contour from the start: the drawing calls use currentContour without
    // testing it for null.
    newContour();
}

Path::Path(const Path& other)
    : Contour(), contoursInUse(0), currentContour(nullptr), matrix(other.matrix), general(other.general),
      orientation(other.orientation), fillDirty(other.fillDirty), strokeDirty(other.strokeDirty),
      pointListsDirty(other.pointListsDirty), renderQualityChanged(true), renderQuality(DEFAULT_RENDER_QUALITY),
      strokePen(other.strokePen), fillHandedOut(false), strokeHandedOut(false) {
    contours.reserve(std::max(initialContours, other.contours.size()));
    contourPool.reserve(std::max(initialContours, other.contours.size()));
    for (const Contour* contour : other.contours) {
        const SPContour copy = std::static_pointer_cast<Contour>(contour->clone());
        contourPool.push_back(copy);
        contours.push_back(copy.get());
        if (contour == other.currentContour) {
            currentContour = copy.get();
        }
    }
    contoursInUse = contourPool.size();
    if (currentContour == nullptr) {
        newContour();
    }
    // Only results that are up to date are copied; a stale one stays null and is built when first
    // asked for.
    if (other.fillResult && !other.fillDirty) {
        fillResult = std::make_shared<TessellationData>(*other.fillResult);
    }
    if (other.strokeResult && !other.strokeDirty) {
        strokeResult = std::make_shared<TessellationData>(*other.strokeResult);
    }
    if (other.pointLists && !other.pointListsDirty) {
        pointLists = std::make_shared<PointLists>();
        pointLists->reserve(other.pointLists->size());
        // Each list is copied, not shared, and enters the pool at the same index, since
        // getPointLists later refills pool entry i in place for contour i.
        for (const SPPointList& list : *other.pointLists) {
            const SPPointList copy = std::make_shared<PointList>(*list);
            pointListPool.push_back(copy);
            pointLists->push_back(copy);
        }
    }
}

Path::~Path() = default;

void Path::setMatrix(const SPTransformationMatrix& newMatrix) {
    matrix = newMatrix;
}

void Path::setRenderQuality(float32 quality) {
    if (quality != renderQuality) {
        renderQuality = quality;
        renderQualityChanged = true;
    }
}

float32 Path::getRenderQuality() const {
    return renderQuality;
}

// Contours come from the pool in order, and contoursInUse counts those taken since beginPath. With
// 5 pooled and 2 in use, the third contour is pool entry 2, reset and used again.
void Path::newContour() {
    Contour* contour;
    if (contoursInUse < contourPool.size()) {
        contour = contourPool[contoursInUse].get();
        contour->reset();
    } else {
        contourPool.push_back(std::make_shared<Contour>());
        contour = contourPool.back().get();
    }
    ++contoursInUse;
    // A curve in the new contour starts where the last one ended; the first
    // contour of a path starts at the origin.
    if (currentContour != nullptr) {
        contour->setCurrentPointCoordinates(currentContour->getCurrentPoint().x, currentContour->getCurrentPoint().y);
    } else {
        contour->setCurrentPointCoordinates(0.0f, 0.0f);
    }
    contours.push_back(contour);
    currentContour = contour;
}

// There are three flags because each result is rebuilt on its own: asking for the fill clears
// fillDirty and pointListsDirty, and a stroke asked for next still finds strokeDirty set but
// reuses the flattened lists.
void Path::markChanged() {
    fillDirty = true;
    strokeDirty = true;
    pointListsDirty = true;
}

void Path::map(float32& x, float32& y) const {
    if (matrix) {
        matrix->mapPoint(x, y, x, y);
    }
}

// The first shape sets the orientation and a later one that differs makes the path general, since
// pieces filled one by one cannot cut a hole in each other. A clockwise rectangle followed by an
// anticlockwise circle therefore goes to the tessellator.
void Path::takeOrientation(int32 code) {
    if (orientation == WINDING_NONE) {
        orientation = code;
    } else if (orientation != code) {
        general = true;
    }
}

void Path::beginPath() {
    markChanged();
    renderQualityChanged = true;
    contours.clear();
    contoursInUse = 0;
    // Cleared before newContour, which would otherwise carry over the old path's last point
    // instead of starting at the origin.
    currentContour = nullptr;
    general = false;
    orientation = WINDING_NONE;
    newContour();
}

void Path::moveTo(float32 x, float32 y) {
    markChanged();
    // Only a contour with segments is left behind; of several moves in a row, the last one just
    // replaces the point.
    if (!currentContour->getSegments().empty()) {
        newContour();
    }
    map(x, y);
    currentContour->setCurrentPoint(x, y);
}

void Path::lineTo(float32 x, float32 y) {
    markChanged();
    general = true;
    map(x, y);
    currentContour->lineTo(x, y);
    // A rectangle's contour stays current after rect, so this line may extend a contour marked
    // CONTOUR_RECT, a kind that no longer fits.
    currentContour->setType(CONTOUR);
}

void Path::quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y) {
    markChanged();
    general = true;
    map(cpx, cpy);
    map(x, y);
    currentContour->quadraticCurveTo(cpx, cpy, x, y);
    currentContour->setType(CONTOUR);
}

void Path::bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x, float32 y) {
    markChanged();
    general = true;
    map(cp1x, cp1y);
    map(cp2x, cp2y);
    map(x, y);
    currentContour->bezierCurveTo(cp1x, cp1y, cp2x, cp2y, x, y);
    currentContour->setType(CONTOUR);
}

void Path::closePath() {
    markChanged();
    currentContour->closePath();
    // Whatever follows belongs to a new contour, which takes over the coordinates but has no
    // current point: a lineTo right after only sets one.
    newContour();
}

void Path::arc(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 endAngle, bool clockwise) {
    markChanged();
    float32 centreX = cx;
    float32 centreY = cy;
    map(centreX, centreY);
    float64 sweep = MathUtils::sweepAngle(startAngle, endAngle, clockwise ? 0 : 1);
    LinearMap shape;
    bool clockwiseOnScreen = clockwise;

    if (matrix && !LinearMap::keepsCircles(*matrix)) {
        // The arc keeps the angles and direction of its own space and is drawn through the matrix: a circle
        // scaled unevenly, skewed or both is an ellipse.
        shape = LinearMap::of(*matrix);
        // A mirroring matrix reverses the direction seen on screen, while the arc itself keeps
        // clockwise as given because shape carries the mirroring. With a scale of (2, -1) the
        // determinant is -2, so a clockwise arc counts as anticlockwise.
        clockwiseOnScreen = shape.determinant() < 0.0 ? !clockwise : clockwise;
    } else if (matrix) {
        float32 startX = static_cast<float32>(cx + static_cast<float64>(radius) * std::cos(startAngle));
        float32 startY = static_cast<float32>(cy + static_cast<float64>(radius) * std::sin(startAngle));
        float32 endX = static_cast<float32>(cx + static_cast<float64>(radius) * std::cos(endAngle));
        float32 endY = static_cast<float32>(cy + static_cast<float64>(radius) * std::sin(endAngle));
        // Radius and angles are read back from the mapped end points, which covers rotation, scale
        // and mirroring at once. Centre (5, 5), radius 10 and start angle 0 under a scale of 2
        // give centre (10, 10), start (30, 10), radius 20 and angle 0.
        map(startX, startY);
        map(endX, endY);
        radius = distance(centreX, centreY, startX, startY);
        startAngle = std::atan2(startY - centreY, startX - centreX);
        endAngle = std::atan2(endY - centreY, endX - centreX);
        // atan2 gives the mirrored angles but not the direction between them, so the direction is
        // turned here and the sweep is measured again with it.
        if (matrix->determinant() < 0.0f) {
            clockwise = !clockwise;
        }
        clockwiseOnScreen = clockwise;
        sweep = MathUtils::sweepAngle(startAngle, endAngle, clockwise ? 0 : 1);
    }

    // The contour's arc joins what came before with a line when the contour
    // already has segments or a current point: the contour is then no circle.
    const bool joined = !currentContour->getSegments().empty() || currentContour->hasCurrentPoint();
    // joined has to be read before this call: addArc itself leaves segments and a current point,
    // which would make every arc look joined.
    currentContour->addArc(centreX, centreY, radius, startAngle, static_cast<float32>(sweep), clockwise, shape);
    if (!general) {
        takeOrientation(clockwiseOnScreen ? WINDING_CLOCKWISE : WINDING_ANTICLOCKWISE);
        if (joined) {
            general = true;
        } else if (!general && std::fabs(sweep) >= fullCircleSweep) {
            // A whole circle ends its contour, so the next arc finds no current point and is not
            // joined: several circles of one direction keep the simple fill. A sweep of 6.2831
            // counts as whole, 6.2830 does not.
            currentContour->setType(CONTOUR_CIRCLE);
            newContour();
        }
    }
    // In a path that is not general, a partial arc stays in this contour as CONTOUR_CIRCLE, to be
    // filled up to its chord. After a whole circle this line marks the new, still empty contour
    // instead.
    currentContour->setType(general ? CONTOUR : CONTOUR_CIRCLE);
}

void Path::arcTo(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius) {
    markChanged();
    general = true;
    TransformationMatrix inverse;
    // A matrix that cannot be inverted falls through to the code below, which rounds the corner
    // between the mapped points with a mapped radius.
    if (matrix && !LinearMap::keepsCircles(*matrix) && matrix->invert(inverse)) {
        arcToThroughMatrix(x1, y1, x2, y2, radius, inverse);
        return;
    }
    if (matrix) {
        map(x1, y1);
        map(x2, y2);
        float32 originX = 0.0f;
        float32 originY = 0.0f;
        float32 radiusX = radius;
        float32 radiusY = 0.0f;
        map(originX, originY);
        map(radiusX, radiusY);
        // Measuring from the mapped origin makes translation drop out: radius 5 under a scale of 3
        // and a shift of (10, 0) maps to (10, 0) and (25, 0), giving 15.
        radius = distance(originX, originY, radiusX, radiusY);
    }
    if (!currentContour->hasCurrentPoint()) {
        currentContour->setCurrentPoint(x1, y1);
        return;
    }
    CornerArc corner;
    if (!cornerArc(currentContour->getCurrentPoint().x, currentContour->getCurrentPoint().y, x1, y1, x2, y2, radius,
                   corner)) {
        currentContour->lineTo(x1, y1);
        currentContour->setType(CONTOUR);
        return;
    }
    currentContour->lineTo(corner.tangentX, corner.tangentY);
    currentContour->addArc(corner.centreX, corner.centreY, radius, corner.startAngle, corner.sweep, corner.clockwise);
    currentContour->setType(CONTOUR);
}

void Path::arcToThroughMatrix(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius,
                              const TransformationMatrix& inverse) {
    // The corner is rounded in user space, where its circle is a circle, and its points are mapped: a browser's
    // corner under an uneven scale or a skew is an elliptical arc tangent to both mapped lines.
    float32 mappedX1 = x1;
    float32 mappedY1 = y1;
    map(mappedX1, mappedY1);
    if (!currentContour->hasCurrentPoint()) {
        currentContour->setCurrentPoint(mappedX1, mappedY1);
        return;
    }
    float32 x0 = 0.0f;
    float32 y0 = 0.0f;
    // The contour stores mapped points while x1 to y2 are still in user space; the current point
    // is brought back so that all three are measured in one space.
    inverse.mapPoint(currentContour->getCurrentPoint().x, currentContour->getCurrentPoint().y, x0, y0);
    CornerArc corner;
    if (!cornerArc(x0, y0, x1, y1, x2, y2, radius, corner)) {
        currentContour->lineTo(mappedX1, mappedY1);
        currentContour->setType(CONTOUR);
        return;
    }
    map(corner.tangentX, corner.tangentY);
    map(corner.centreX, corner.centreY);
    currentContour->lineTo(corner.tangentX, corner.tangentY);
    // Radius, angles and direction stay in user space and go through the map's linear part; the
    // centre is mapped beforehand, as that part holds no translation.
    currentContour->addArc(corner.centreX, corner.centreY, radius, corner.startAngle, corner.sweep, corner.clockwise,
                           LinearMap::of(*matrix));
    currentContour->setType(CONTOUR);
}

// From (0, 0) round (10, 0) towards (10, 10) with radius 2, the cosine is 0 and along is 2 /
// tan(π/4) = 2, so the tangent points are (8, 0) and (10, 2), the centre is (8, 2), and the arc
// runs clockwise from 3π/2 to 0.
bool Path::cornerArc(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 radius,
                     CornerArc& corner) {
    const bool repeated = (x1 == x0 && y1 == y0) || (x1 == x2 && y1 == y2);
    const float32 ax = x0 - x1;
    const float32 ay = y0 - y1;
    const float32 bx = x2 - x1;
    const float32 by = y2 - y1;
    const float32 aLength = std::sqrt(ax * ax + ay * ay);
    const float32 bLength = std::sqrt(bx * bx + by * by);
    const float32 cosine = (ax * bx + ay * by) / (aLength * bLength);
    // Points on one line give a straight line whichever way the second line
    // runs: going on (cosine -1) the corner's circle would shrink to nothing
    // and its two tangent points meet, which the sweep rule takes for a
    // whole turn. NaN (a radius that is no number) also ends here.
    if (repeated || !(radius > 0.0f) || !(1.0f - std::fabs(cosine) >= 1e-6f)) {
        return false;
    }

    // Both tangent points lie this far from the corner. The test above keeps the angle off 0 and
    // π, so the divisor is finite and above 0. The distance is not limited to the lines' lengths:
    // a large radius puts the points beyond their ends.
    const float32 along = radius / std::tan(std::acos(cosine) / 2.0f);
    const float32 t1x = x1 + ax * along / aLength;
    const float32 t1y = y1 + ay * along / aLength;
    const float32 t2x = x1 + bx * along / bLength;
    const float32 t2y = y1 + by * along / bLength;
    float32 nx = ay;
    float32 ny = -ax;
    // The centre must lie on the side of the first line that the second one runs to, so a normal
    // pointing away from it is turned round.
    if (bx * nx + by * ny < 0.0f) {
        nx = -nx;
        ny = -ny;
    }
    const float32 nLength = std::sqrt(nx * nx + ny * ny);
    const float32 centreX = t1x + nx * radius / nLength;
    const float32 centreY = t1y + ny * radius / nLength;
    const float32 a1 = angleOf(t1x - centreX, t1y - centreY);
    const float32 a2 = angleOf(t2x - centreX, t2y - centreY);

    corner.tangentX = t1x;
    corner.tangentY = t1y;
    corner.centreX = centreX;
    corner.centreY = centreY;
    corner.startAngle = a1;
    // Picks the way round that is shorter than half a turn: from 3π/2 down to 0 the gap is above
    // π, so the arc goes up through 2π, which is clockwise.
    corner.clockwise = !((a1 > a2 && a1 - a2 < M_PI) || (a1 < a2 && a2 - a1 > M_PI));
    corner.sweep = static_cast<float32>(MathUtils::sweepAngle(a1, a2, corner.clockwise ? 0 : 1));
    return true;
}

void Path::rect(float32 x, float32 y, float32 w, float32 h) {
    markChanged();
    if (!currentContour->getSegments().empty()) {
        newContour();
    }
    float32 corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    for (int32 i = 0; i < 8; i += 2) {
        // Each corner is mapped on its own: a rotated or skewed rectangle becomes a parallelogram,
        // still convex, so two triangles cover it.
        map(corners[i], corners[i + 1]);
    }
    currentContour->addRect(corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6],
                            corners[7]);
    if (!general) {
        // Asked after the mapping, as a mirroring matrix or a negative width reverses the order of
        // the corners.
        takeOrientation(currentContour->getWindingRule());
    }
}

void Path::addLines(std::vector<Point3D>& points) {
    addStrip(points);
}

void Path::addLineStrip(std::vector<Point3D>& points) {
    addStrip(points);
}

void Path::addStrip(std::vector<Point3D>& points) {
    markChanged();
    // Lines like lineTo's: the path is no longer made of rectangles and circles.
    general = true;
    if (matrix) {
        // The caller's list itself is changed: passing the same vector again would map its points
        // twice.
        matrix->mapPoints(points.data(), points.size());
    }
    currentContour->addLineStrip(points);
    currentContour->setType(CONTOUR);
}

Rectangle Path::getBoundingBox() const {
    BoundingBox2D box;
    for (const Contour* contour : contours) {
        if (contour->getSegments().empty()) {
            continue;
        }
        if (box.isEmpty()) {
            box = contour->getBoundingBox();
        } else {
            box.unionRectangle(contour->getBoundingBox());
        }
    }
    return Rectangle(box.x, box.y, box.width, box.height);
}

Rectangle Path::getStrokeBoundingBox(float32 width) const {
    const Rectangle box = getBoundingBox();
    // Half the width is added on each side: a box at (10, 10) of 20 by 20 with width 4 becomes one
    // at (8, 8) of 24 by 24.
    return Rectangle(box.origin.x - width / 2.0f, box.origin.y - width / 2.0f, box.size.width + width,
                     box.size.height + width);
}

bool Path::allPointsFinite(const PointList& points) {
    // Only x and y are tested, the third coordinate being no position but a strip's mark for
    // breaks.
    for (const Point3D& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            return false;
        }
    }
    return true;
}

// List i belongs to contour i, and the fill relies on it; empty and dropped contours therefore
// keep their place with an empty list. The lists are refilled in place, so one kept by a caller
// changes with the path.
SPPointLists Path::getPointLists() {
    if (pointLists && !pointListsDirty) {
        return pointLists;
    }
    if (pointLists) {
        pointLists->clear();
    } else {
        pointLists = std::make_shared<PointLists>();
        pointLists->reserve(initialContours);
    }
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (i == pointListPool.size()) {
            pointListPool.push_back(std::make_shared<PointList>());
            pointListPool.back()->reserve(initialPoints);
        }
        const SPPointList& list = pointListPool[i];
        list->clear();
        contours[i]->getContour(*list, renderQuality);
        // A contour with a point that is not finite (NaN or infinite numbers, or a transform made of them) is
        // dropped whole: the tessellators would loop or fail on it.
        if (!allPointsFinite(*list)) {
            list->clear();
        }
        pointLists->push_back(list);
    }
    pointListsDirty = false;
    return pointLists;
}

SPTessellationData Path::getFillTessellation(const Color4<unsigned char>* color) {
    if (!fillDirty && fillResult) {
        // The colour does not make a cached fill stale: the triangles are kept and the new colour
        // is set on them.
        clearChangedOnceHandedOut(*fillResult, fillHandedOut);
        fillResult->setColor(color);
        return fillResult;
    }
    TessellationData::resetOrCreate(fillResult);
    const PointLists& lists = *getPointLists();
    if (general) {
        Tessellator::getTessellator().tessellateFill(lists, *fillResult, color);
    } else {
        for (std::size_t i = 0; i < contours.size(); ++i) {
            if (contours[i]->getSegments().empty() || lists[i]->empty()) {
                continue;
            }
            if (contours[i]->getType() == CONTOUR_RECT) {
                ConvexFill::fillRectangleContour(*lists[i], *fillResult, color);
            } else if (contours[i]->getType() == CONTOUR_CIRCLE) {
                ConvexFill::fillCircleContour(*lists[i], *fillResult, color);
            }
        }
    }
    fillDirty = false;
    fillHandedOut = true;
    return fillResult;
}

SPTessellationData Path::getStrokeTessellation(float32 width, int32 cap, int32 join, const Color4<unsigned char>* color,
                                               const LinearMap& pen) {
    // A stroke's shape depends on the arguments too, so they must all match the cached ones. Going
    // from width 2 to 3 tessellates again, though from the lists already flattened.
    if (!strokeDirty && strokeResult && strokeResult->getWidth() == width && strokeResult->getCap() == cap &&
        strokeResult->getJoin() == join && strokePen == pen) {
        clearChangedOnceHandedOut(*strokeResult, strokeHandedOut);
        strokeResult->setColor(color);
        return strokeResult;
    }
    TessellationData::resetOrCreate(strokeResult);
    StrokeTessellator::tessellateStroke(*getPointLists(), *strokeResult, width, cap, join, color, pen);
    strokeResult->setStrokeParameters(width, cap, join);
    strokePen = pen;
    strokeDirty = false;
    strokeHandedOut = true;
    return strokeResult;
}

// handedOut is set when a result is built, so the first repeat clears its changed flag. A copied
// path starts with false: the first return of a copied result leaves the flag alone, and the
// second clears it.
void Path::clearChangedOnceHandedOut(TessellationData& result, bool& handedOut) {
    // A copied result was never handed out: the renderer has yet to upload it.
    if (handedOut) {
        result.setChanged(false);
    }
    handedOut = true;
}

// Appends to the caller's data and leaves the cached fill and stroke alone. The fill goes first so
// that the stroke's triangles follow it and cover it when drawn in order.
void Path::appendStyledTessellation(TessellationData& result) {
    if (!fillStyle.empty()) {
        const Color4<unsigned char> color = parsedColor(fillStyle);
        Tessellator::getTessellator().tessellateFill(*getPointLists(), result, &color);
    }
    if (!strokeStyle.empty()) {
        const Color4<unsigned char> color = parsedColor(strokeStyle);
        // atof reads a leading number, so "2px" gives 2, and text without one gives 0.
        const float32 width = lineWidth.empty() ? 1.0f : static_cast<float32>(std::atof(lineWidth.c_str()));
        StrokeTessellator::tessellateStroke(*getPointLists(), result, width, TessellationData::CAP_BUTT,
                                            TessellationData::JOIN_MITER, &color);
    }
}

bool Path::isGeneral() const {
    return general;
}

int32 Path::getOrientation() const {
    return orientation;
}

// The contours are lent: contourPool owns them, and after beginPath the same objects are reset and
// filled with the next path.
const std::vector<Contour*>& Path::getContours() const {
    return contours;
}

Contour* Path::getCurrentContour() const {
    return currentContour;
}

bool Path::isRenderQualityChanged() const {
    return renderQualityChanged;
}

const std::string& Path::getFillStyle() const {
    return fillStyle;
}

// The style is kept as text for appendStyledTessellation and the exports; the cached tessellations
// get their colour as an argument, so nothing is marked stale.
void Path::setFillStyle(const std::string& style) {
    fillStyle = style;
}

const std::string& Path::getStrokeStyle() const {
    return strokeStyle;
}

void Path::setStrokeStyle(const std::string& style) {
    strokeStyle = style;
}

const std::string& Path::getLineWidth() const {
    return lineWidth;
}

void Path::setLineWidth(const std::string& width) {
    lineWidth = width;
}

void Path::centerAtAABB(float32 x, float32 y) {
    // The geometry moves: what was cached from it is stale.
    markChanged();
    // The point (x, y) becomes the origin: with (50, 20), a point at (60, 20) moves to (10, 0).
    boundingBox.translate(-x, -y);
    for (Contour* contour : contours) {
        if (!contour->getSegments().empty()) {
            contour->centerAtAABB(x, y);
        }
    }
}

void Path::exportToZEMB() const {
    for (const Contour* contour : contours) {
        // Contours without segments are exported too and write their own note, while exportToPath
        // leaves them out.
        contour->exportToZEMB();
    }
}

void Path::exportToCanvas() const {
    std::puts("");
    if (!fillStyle.empty()) {
        std::printf("ctx.fillStyle='%s';\n", fillStyle.c_str());
    }
    if (!strokeStyle.empty()) {
        std::printf("ctx.strokeStyle='%s';\n", strokeStyle.c_str());
    }
    if (!lineWidth.empty()) {
        std::printf("ctx.lineWidth='%s';\n", lineWidth.c_str());
    }
    std::puts("ctx.beginPath();");
    for (const Contour* contour : contours) {
        contour->exportToCanvas();
    }
    std::puts("ctx.fill();");
    if (!strokeStyle.empty()) {
        std::puts("ctx.stroke();");
    }
    std::puts("");
}

// Writes one script function that builds the path and pushes it onto paths, which the surrounding
// script must define. The number is shared by all Path objects and rises by one per export.
void Path::exportToPath() const {
    std::printf("/// Path: %d\n", exportedPaths);
    std::puts("(function(p) {");
    std::puts("  var ctx= new Path();");
    std::puts("    ctx.beginPath();");
    for (const Contour* contour : contours) {
        if (!contour->getSegments().empty()) {
            contour->exportToPath();
        }
    }
    bool styled = false;
    // The text "none" counts as no style, so a path with only such styles gets the note below.
    if (!fillStyle.empty() && fillStyle != "none") {
        std::printf("ctx.fillStyle='%s';\n", fillStyle.c_str());
        styled = true;
    }
    if (!strokeStyle.empty() && strokeStyle != "none") {
        std::printf("ctx.strokeStyle='%s';\n", strokeStyle.c_str());
        if (!lineWidth.empty()) {
            std::printf("ctx.lineWidth=%s;\n", lineWidth.c_str());
        }
        styled = true;
    }
    if (!styled) {
        std::puts("       ////// ----> contorno sin fill ni stroke.");
    }
    std::puts("  p.push( ctx );");
    std::puts("})(paths);");
    std::puts("");
    ++exportedPaths;
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
