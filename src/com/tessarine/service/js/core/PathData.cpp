/*
 * Creates and ends the native node behind a script path: it starts with an empty geometry of its
 * own, which end lets go of before the base class ends.
 */
#include "com/tessarine/service/js/core/PathData.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::PathData)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

PathData::PathData() : WebKitNode("path"), path(std::make_shared<com::tessarine::core::path::Path>()) {}

PathData::~PathData() = default;

void PathData::end() {
    path.reset();
    WebKitNode::end();
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
