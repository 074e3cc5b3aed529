#ifndef COM_TESSARINE_CORE_GRAPHICS_DRAWINGGEOMETRY_H
#define COM_TESSARINE_CORE_GRAPHICS_DRAWINGGEOMETRY_H

#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/path/LinearMap.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class DrawingGeometry
 The small vertex sets the OpenGL ES contexts draw rectangles with, as x, y
 float pairs: a quad's corners and the four bars of a stroked rectangle.
*/
class DrawingGeometry {
public:
    /*! Two triangles over the corners of rectCorners. */
    static const uint16 QUAD_INDICES[6];
    /*! Four bars (top, bottom, left, right) over the twelve vertices of strokeRectVertices. */
    static const uint16 STROKE_RECT_INDICES[24];

    /*! The four corners of (x, y, w, h) in quad order: top left, top right, bottom left, bottom right. */
    static void rectCorners(float32 x, float32 y, float32 w, float32 h, float32 corners[8]);

    /*!
     Whether the rectangle can be drawn under matrix: its numbers and the
     matrix's affine part are finite. Anything else is dropped, since a NaN or
     infinite corner would reach GL as such.
    */
    static bool isDrawableRect(const TransformationMatrix& matrix, float32 x, float32 y, float32 w, float32 h);

    /*!
     The twelve vertices of the bars that stroke (x, y, w, h) with a line t
     wide, centred on its edges.
    */
    static void strokeRectVertices(float32 x, float32 y, float32 w, float32 h, float32 t, float32 vertices[24]);

    /*! Maps count x, y pairs through matrix, in place. */
    static void mapPairs(const TransformationMatrix& matrix, float32* pairs, uint32 count);

    /*!
     The whole-pixel box that a quad over four window-space corners (in
     rectCorners' order) covers, as x, y, width, height, clamped to a target of
     maxX × maxY. There is one when the corners lie on an axis-aligned box
     whose edges are within a quarter pixel of whole pixels: a pixel is
     covered when its centre is inside, so such a quad covers what the rounded
     box does. Returns false when there is none.
    */
    static bool wholePixelBox(const float32 windowCorners[8], float32 maxX, float32 maxY, int32 box[4]);

    /*!
     Whether a picture of texelsWide × texelsHigh texels drawn into (x, y, w,
     h) through matrix lands texel for pixel on a target whose units are
     pixels: the matrix only moves and mirrors, and every edge falls exactly
     on a pixel edge. Linear filtering then reads each texel at its centre
     and gives what nearest filtering gives.
    */
    static bool mapsTexelForPixel(const TransformationMatrix& matrix, float32 x, float32 y, float32 w, float32 h,
                                  float32 texelsWide, float32 texelsHigh);

    /*! How wide a line of lineWidth looks through matrix: the length of its mapped (0, lineWidth) vector. */
    static float32 transformedLineWidth(const TransformationMatrix& matrix, float32 lineWidth);

    /*! How a path whose points are in device space is stroked: see deviceStroke. */
    struct DeviceStroke {
        /*! The width given to the stroke tessellator. */
        float32 width;
        /*! The pen given to it. */
        path::LinearMap pen;
        /*! What the path's bounding box grows by to hold the stroke (half on each side). */
        float32 reach;
    };

    /*!
     The stroke of lineWidth, measured in the user space of matrix, of a path
     whose points the matrix already mapped. A matrix that keeps circles
     circles widens every line alike: the transformed line width and the
     identity pen. Any other widens each line as its direction in user space
     makes it: lineWidth and the matrix's linear part as the pen.
    */
    static DeviceStroke deviceStroke(const TransformationMatrix& matrix, float32 lineWidth);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
