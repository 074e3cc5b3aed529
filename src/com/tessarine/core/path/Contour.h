#ifndef COM_TESSARINE_CORE_PATH_CONTOUR_H
#define COM_TESSARINE_CORE_PATH_CONTOUR_H

#include <vector>

#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/path/ArcSegment.h"
#include "com/tessarine/core/path/BezierSegment.h"
#include "com/tessarine/core/path/LineStripSegment.h"
#include "com/tessarine/core/path/LinearSegment.h"
#include "com/tessarine/core/path/PathSegment.h"
#include "com/tessarine/core/path/RectSegment.h"
#include "com/tessarine/core/path/SegmentPool.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

class Contour;
typedef std::shared_ptr<Contour> SPContour;

/*!
 @class Contour
 One subpath: segments in drawing order, with a current point that the next
 drawing call starts from. Its length is the sum of its segments' lengths,
 its box the union of theirs; position queries go through a time table of
 where each segment starts and how much of the length it covers.

 The contour owns its segments through one pool per kind; reset keeps them
 all and the next building calls re-initialise them in place, so a contour
 rebuilt every frame allocates no segments. Points arrive already mapped into
 drawing coordinates. Main thread only.
*/
class Contour : public PathSegment {
public:
    /*! Where a segment starts, as a fraction of the contour's length, and the fraction it covers. */
    struct PathTimeInfo {
        float32 start;
        float32 fraction;
    };

    /*! An empty general contour (CONTOUR) without a current point. */
    Contour();
    ~Contour() override;

    // Segments are owned through the pools: a copy would share them. Use clone.
    Contour(const Contour&) = delete;
    Contour& operator=(const Contour&) = delete;

    /*!
     Empties the contour for reuse: kind CONTOUR, no segments, no current
     point, not closed, length 0, box empty. Every pooled segment is kept for
     the next building calls. The current point's coordinates stay as they are.
    */
    void reset();

    /*! Sets the current point. */
    void setCurrentPoint(float32 x, float32 y);

    /*!
     Moves the current point's coordinates and leaves hasCurrentPoint as it
     is: a new contour continues from where the previous one ended, while a
     lineTo on it only sets the point.
    */
    void setCurrentPointCoordinates(float32 x, float32 y);

    /*! The current point's coordinates (curves start from them, whether or not hasCurrentPoint). */
    const Point2D& getCurrentPoint() const;

    bool hasCurrentPoint() const;

    /*! Without a current point only sets it; otherwise adds a line from it. The point becomes current. */
    void lineTo(float32 x, float32 y);

    /*! Adds a quadratic curve from the current point's coordinates; (x, y) becomes current. */
    void quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y);

    /*! Adds a cubic curve from the current point's coordinates; (x, y) becomes current. */
    void bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x, float32 y);

    /*!
     Adds an arc. When the contour has segments or a current point, a line to
     the arc's start comes first (even when they coincide). The arc's end
     becomes current. A shape other than the identity makes the arc
     elliptical (see ArcSegment).
    */
    void addArc(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 sweep, bool clockwise,
                const LinearMap& shape = LinearMap());

    /*! Adds a rectangle by its four corners in drawing order; the first becomes current; kind CONTOUR_RECT. */
    void addRect(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 x3, float32 y3);

    /*!
     Adds a strip from the current point through points (the first of them
     becomes the current point when there is none); the last becomes current.
     An empty list adds nothing.
    */
    void addLineStrip(const std::vector<Point3D>& points);

    /*!
     With two segments or more: marks the contour closed and, unless the
     current point is the first segment's start, draws a line back to it.
     With fewer: nothing.
    */
    void closePath();

    /*! Appends segment (owned elsewhere), makes this contour its owner and updates the contour. */
    void addSegment(PathSegment* segment);

    bool isClosed() const;

    /*! Sets the kind: CONTOUR, CONTOUR_RECT or CONTOUR_CIRCLE, as the path decides. */
    void setType(int32 type);

    const std::vector<PathSegment*>& getSegments() const;
    const std::vector<PathTimeInfo>& getTimeTable() const;

    /*! The last segment's end; the origin when there is none. */
    const Point3D& getEndSegmentPoint() const override;
    /*! The first segment's start; the origin when there is none. */
    const Point3D& getStartSegmentPoint() const override;
    /*! Through the time table; the contour's end when no segment covers t. */
    void getPosition(Point3D& out, float32 t) const override;
    /*! The distance taken modulo the length; (0, 0) when no segment covers it. */
    void getPositionFromLength(Point3D& out, float32 distance) const override;
    /*! Every segment's points, then the last segment's end. */
    void getContour(std::vector<Point3D>& out, float32 arcStep) const override;
    /*! Takes the last added segment into the length and box, and rebuilds the time table. */
    void updatePath() override;
    int32 getType() const override;
    /*! A contour of clones of the segments, sharing nothing with this one. */
    SPPathSegment clone() const override;
    /*! The first segment's; WINDING_NONE without segments. */
    int32 getWindingRule() const override;
    void centerAtAABB(float32 x, float32 y) override;
    /*!
     "\n\n// empty path!!!.\n" without segments; otherwise the contour as a
     numbered script path, the number counting every contour exported so far.
    */
    void exportToZEMB() const override;
    /*! "ctx.moveTo(%f,%f);\n" with the start, then each segment's canvas export; nothing when empty. */
    void exportToCanvas() const override;
    /*! As exportToCanvas, with the first line indented by four spaces. */
    void exportToPath() const override;

protected:
    bool closed;
    std::vector<PathSegment*> segments;
    std::vector<PathTimeInfo> timeTable;
    Point2D currentPoint;
    bool currentPointSet;
    int32 kind;

private:
    void exportAsCanvas(const char* moveToFormat) const;

    SegmentPool<RectSegment> rects;
    SegmentPool<LinearSegment> lines;
    SegmentPool<ArcSegment> arcs;
    SegmentPool<BezierSegment> curves;
    SegmentPool<LineStripSegment> strips;
    std::vector<SPPathSegment> clones;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
