#ifndef COM_TESSARINE_CORE_PATH_SHAPE_H
#define COM_TESSARINE_CORE_PATH_SHAPE_H

#include <memory>
#include <vector>

#include "com/tessarine/core/path/Path.h"
#include "com/tessarine/core/path/TessellationData.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

class Shape;
typedef std::shared_ptr<Shape> SPShape;

/*!
 @class Shape
 Paths drawn together, each filled and stroked in the styles it carries
 (Path::setFillStyle, setStrokeStyle, setLineWidth), as one coloured result.
 The result is rebuilt after a path was added; changes made later to a path
 already added do not mark the shape. Main thread only.
*/
class Shape {
public:
    Shape();

    /*! Appends the path (shared) to the shape. */
    void addPath(const SPPath& path);

    const std::vector<SPPath>& getPaths() const;

    /*!
     Every path's styled fill and stroke, in order. The cached result is
     handed out again, its changed flag cleared, until a path is added.
    */
    SPTessellationData getTessellation();

private:
    std::vector<SPPath> paths;
    SPTessellationData result;
    bool dirty;
};

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com

#endif
