#ifndef COM_TESSARINE_CORE_PATH_PATH_H
#define COM_TESSARINE_CORE_PATH_PATH_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/path/Contour.h"
#include "com/tessarine/core/path/LinearMap.h"
#include "com/tessarine/core/path/PointLists.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

class Path;
typedef std::shared_ptr<Path> SPPath;

/*!
 @class Path
 The canvas path: contours in drawing order, built by the canvas calls. Each
 incoming point is mapped through the path's matrix at the moment of the
 call (later changes of the matrix apply to later calls only). The path
 caches its flattened point lists and its fill and stroke triangles until
 the next building call.

 The general flag stays clear while the path holds only rectangles and
 single arcs or circles, each alone in its contour, all of one orientation:
 such a path is filled without the general tessellator, contour by contour.
 Anything else (lines, curves, line strips, an arc joined to what came
 before, a second orientation) sets it until the next beginPath.

 A Path is a Contour so that it answers the same queries, but its own
 segment list stays empty. Contours, segments, point lists and results are
 pooled: a path rebuilt every frame allocates nothing once it has grown.
 Main thread only.
*/
class Path : public Contour {
public:
    /*! The arc flattening step of a path that no graphics context configured. */
    static const float32 DEFAULT_RENDER_QUALITY;

    /*! An empty path: one empty contour, no matrix, render quality DEFAULT_RENDER_QUALITY. */
    Path();

    /*!
     A copy for keeping (a clip region keeps the path it was made from): the
     contours are cloned, the matrix is shared, the flags are copied; results
     and point lists that are up to date are copied deeply (the copied
     results name no GL buffers and are marked changed). The style strings
     and the render quality are not copied.
    */
    Path(const Path& other);
    Path& operator=(const Path&) = delete;
    ~Path() override;

    /*! The matrix later calls map their points through (shared, may be null for none). */
    void setMatrix(const SPTransformationMatrix& matrix);

    /*!
     The arc flattening step. A new value only marks the change: point lists
     already made are rebuilt with it after the next building call.
    */
    void setRenderQuality(float32 quality);
    float32 getRenderQuality() const;

    /*! Forgets every contour (they stay pooled) and clears the general flag and the orientation. */
    void beginPath();
    /*! Starts a new contour at (x, y) unless the current one is still empty. */
    void moveTo(float32 x, float32 y);
    void lineTo(float32 x, float32 y);
    void quadraticCurveTo(float32 cpx, float32 cpy, float32 x, float32 y);
    void bezierCurveTo(float32 cp1x, float32 cp1y, float32 cp2x, float32 cp2y, float32 x, float32 y);
    /*! Closes the current contour and starts a new one, which has no current point. */
    void closePath();

    /*!
     A circular arc from startAngle to endAngle (radians), clockwise on a
     screen whose y axis points down when clockwise is set. Equal angles draw
     a full circle. Under a matrix that keeps circles circles, the arc's
     radius and angles are those of its mapped start and end points around
     the mapped centre, and a mirroring matrix reverses its direction. Under
     any other (an uneven scale, a skew) the arc is flattened in its own
     space and its points are mapped: an elliptical arc. A full circle alone
     in its contour closes that contour.
    */
    void arc(float32 cx, float32 cy, float32 radius, float32 startAngle, float32 endAngle, bool clockwise);

    /*!
     A line towards (x1, y1) rounded into the line towards (x2, y2) with the
     given radius. Without a current point only sets it to (x1, y1);
     degenerate input (a point repeated, collinear points, a radius of 0 or
     less) draws a straight line to (x1, y1). Under a matrix that does not
     keep circles circles the corner is rounded in user space and mapped.
    */
    void arcTo(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius);

    /*! A rectangle in a contour of its own; its orientation is that of its first edge. */
    void rect(float32 x, float32 y, float32 w, float32 h);

    /*!
     Adds the points as a line strip from the current point. The points are
     mapped in place: the caller's list holds the mapped points afterwards.
     The canvas gives every other point of addLines the break marker; the two
     operations are otherwise the same.
    */
    void addLines(std::vector<Point3D>& points);
    void addLineStrip(std::vector<Point3D>& points);

    /*! The union of the boxes of the contours that have segments; (0, 0, -1, -1) when none has. */
    Rectangle getBoundingBox() const;
    /*! The bounding box grown by half the line width on every side. */
    Rectangle getStrokeBoundingBox(float32 lineWidth) const;

    /*! One flattened point list a contour (empty contours included), rebuilt when the path changed. */
    SPPointLists getPointLists();

    /*!
     The fill of the path: the cached result when nothing changed (its
     changed flag cleared, recoloured when color differs), else rebuilt.
     color (four bytes) or null for positions only.
    */
    SPTessellationData getFillTessellation(const Color4<unsigned char>* color);

    /*!
     The stroke of the path, cached while the path, width, cap, join and pen
     stay the same. The pen is the linear part of the transform the width is
     measured in (see StrokeTessellator); the identity for a width in the
     path's own (device) space.
    */
    SPTessellationData getStrokeTessellation(float32 width, int32 cap, int32 join, const Color4<unsigned char>* color,
                                             const LinearMap& pen = LinearMap());

    /*!
     Appends to result the fill in the fill style (through the general
     tessellator) and the stroke in the stroke style and line width (butt
     caps), for each style that is not empty.
    */
    void appendStyledTessellation(TessellationData& result);

    bool isGeneral() const;
    /*! WINDING_NONE until the first rectangle or arc, then that one's orientation. */
    int32 getOrientation() const;
    const std::vector<Contour*>& getContours() const;
    Contour* getCurrentContour() const;
    /*! Whether the render quality changed since the path was made or last begun. */
    bool isRenderQualityChanged() const;

    const std::string& getFillStyle() const;
    void setFillStyle(const std::string& style);
    const std::string& getStrokeStyle() const;
    void setStrokeStyle(const std::string& style);
    const std::string& getLineWidth() const;
    void setLineWidth(const std::string& width);

    void centerAtAABB(float32 x, float32 y) override;
    void exportToZEMB() const override;
    void exportToCanvas() const override;
    void exportToPath() const override;

private:
    /*! The rounded corner of arcTo: a line to the first tangent point, then the arc. */
    struct CornerArc {
        float32 tangentX;
        float32 tangentY;
        float32 centreX;
        float32 centreY;
        float32 startAngle;
        float32 sweep;
        bool clockwise;
    };

    /*!
     The corner from (x0, y0) through (x1, y1) towards (x2, y2) rounded with
     the radius, all in one space; false when it is a straight line to (x1, y1).
    */
    static bool cornerArc(float32 x0, float32 y0, float32 x1, float32 y1, float32 x2, float32 y2, float32 radius,
                          CornerArc& corner);
    /*! arcTo under a matrix that does not keep circles circles, whose inverse is given. */
    void arcToThroughMatrix(float32 x1, float32 y1, float32 x2, float32 y2, float32 radius,
                            const TransformationMatrix& inverse);
    void newContour();
    void markChanged();
    void map(float32& x, float32& y) const;
    /*! Takes a rectangle's or an arc's orientation: a second orientation makes the path general. */
    void takeOrientation(int32 orientation);
    void addStrip(std::vector<Point3D>& points);
    /*! Clears the changed flag of a cached result, unless this path has not handed it out yet. */
    static void clearChangedOnceHandedOut(TessellationData& result, bool& handedOut);
    /*! Whether every point has a finite x and y. */
    static bool allPointsFinite(const PointList& points);

    std::vector<Contour*> contours;
    std::vector<SPContour> contourPool;
    std::size_t contoursInUse;
    Contour* currentContour;
    SPTransformationMatrix matrix;
    SPTessellationData fillResult;
    SPTessellationData strokeResult;
    SPPointLists pointLists;
    std::vector<SPPointList> pointListPool;
    bool general;
    int32 orientation;
    bool fillDirty;
    bool strokeDirty;
    bool pointListsDirty;
    bool renderQualityChanged;
    float32 renderQuality;
    std::string fillStyle;
    std::string strokeStyle;
    std::string lineWidth;
    // The pen the stroke result was made with.
    LinearMap strokePen;
    // Whether the results were handed out since they were built or copied.
    bool fillHandedOut;
    bool strokeHandedOut;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
