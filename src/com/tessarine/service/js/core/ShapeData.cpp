/*
 * Creates and ends the native node behind a script shape: it starts with an empty shape of its
 * own, dropped by end before the base class ends.
 */
#include "com/tessarine/service/js/core/ShapeData.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::ShapeData)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

ShapeData::ShapeData() : WebKitNode("shape"), shape(std::make_shared<com::tessarine::core::path::Shape>()) {}

ShapeData::~ShapeData() = default;

void ShapeData::end() {
    shape.reset();
    WebKitNode::end();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
