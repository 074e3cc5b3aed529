#ifndef COM_TESSARINE_CORE_PATH_TRIANGLEFAN_H
#define COM_TESSARINE_CORE_PATH_TRIANGLEFAN_H

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

/*!
 @class TriangleFan
 Appends a fan of triangles around a hub to a result: every rim point after
 the first adds the triangle (hub, previous rim point, this one). A fan that
 runs over the end of a chunk goes on in the next one, which repeats the hub
 and the previous rim point.
*/
class TriangleFan {
public:
    /*! Starts the fan at hub; color (four bytes) or null as the result's vertices take it. */
    TriangleFan(TessellationData& result, const Point2D& hub, const Color4<unsigned char>* color);

    TriangleFan(const TriangleFan&) = delete;
    TriangleFan& operator=(const TriangleFan&) = delete;

    /*! The next rim point. */
    void add(const Point2D& point);

private:
    TessellationData& result;
    const Color4<unsigned char>* color;
    Point2D hub;
    Point2D previous;
    uint32 hubIndex;
    uint32 previousIndex;
    bool started;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
