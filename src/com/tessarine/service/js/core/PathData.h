#ifndef COM_TESSARINE_SERVICE_JS_CORE_PATHDATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_PATHDATA_H

#include <memory>

#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/path/Path.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class PathData
 The native node of a script Path object (tag "path"): the geometry its
 calls build and the transform that maps the points added after it.
 Main thread only.
*/
class PathData : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! A new node with an empty path. */
    PathData();
    ~PathData() override;

    /*! Releases the path, then the base end. */
    void end() override;

    /*! The geometry; null once the node has ended. */
    com::tessarine::core::path::SPPath path;
    /*! The path's transform, shared with the path; null until the first transform call. */
    com::tessarine::core::SPTransformationMatrix matrix;
};

typedef std::shared_ptr<PathData> SPPathData;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
