#ifndef COM_TESSARINE_SERVICE_JS_CORE_SHAPEDATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_SHAPEDATA_H

#include <memory>

#include "com/tessarine/core/path/Shape.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class ShapeData
 The native node of a script Shape object (tag "shape"): the paths added
 to it, each with the styles it carried then.
 Main thread only.
*/
class ShapeData : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! A new node with an empty shape. */
    ShapeData();
    ~ShapeData() override;

    /*! Releases the shape, then the base end. */
    void end() override;

    /*! The paths; null once the node has ended. */
    com::tessarine::core::path::SPShape shape;
};

typedef std::shared_ptr<ShapeData> SPShapeData;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
