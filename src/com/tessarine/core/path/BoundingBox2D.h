#ifndef COM_TESSARINE_CORE_PATH_BOUNDINGBOX2D_H
#define COM_TESSARINE_CORE_PATH_BOUNDINGBOX2D_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class BoundingBox2D
 The axis-aligned box of path geometry: the top-left corner (x, y), the
 bottom-right corner (x2, y2) and the size. A box is empty while its width
 and height are both -1, as reset leaves it (corners at the origin).
*/
class BoundingBox2D {
public:
    /*! An empty box. */
    BoundingBox2D();
    virtual ~BoundingBox2D();

    /*! Back to empty: corners at the origin, width and height -1. */
    void reset();

    /*! True while width and height are both -1. */
    bool isEmpty() const;

    /*! Grows the box to hold the point; an empty box becomes the point itself (size 0). */
    void unite(float32 px, float32 py);

    /*!
     Unites the four corners of other, in the order (x, y), (x2, y), (x, y2),
     (x2, y2). An empty other has its corners at the origin, so the origin is
     taken in.
    */
    void unionRectangle(const BoundingBox2D& other);

    /*! Moves the box by (dx, dy), keeping its size. */
    void translate(float32 dx, float32 dy);

    float32 x;
    float32 y;
    float32 x2;
    float32 y2;
    float32 width;
    float32 height;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
