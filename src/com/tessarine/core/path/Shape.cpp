/*
 * Collects paths and tessellates them lazily: adding one only marks the shape dirty, and the next
 * request rebuilds every path's triangles into one cached result.
 */
#include "com/tessarine/core/path/Shape.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

Shape::Shape() : dirty(true) {
}

void Shape::addPath(const SPPath& path) {
    paths.push_back(path);
    dirty = true;
}

const std::vector<SPPath>& Shape::getPaths() const {
    return paths;
}

SPTessellationData Shape::getTessellation() {
    if (!dirty && result) {
        result->setChanged(false);
        return result;
    }
    // Rebuilds in place when a result exists, so holders of the earlier pointer see the new
    // triangles; null paths are skipped.
    TessellationData::resetOrCreate(result);
    for (const SPPath& path : paths) {
        if (path) {
            path->appendStyledTessellation(*result);
        }
    }
    dirty = false;
    return result;
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
