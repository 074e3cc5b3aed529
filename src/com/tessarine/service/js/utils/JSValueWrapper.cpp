/*
 * Keeps one engine value handle exactly as given and hands it back unchanged; the default
 * constructor stores null, so a null from getValue means that no script value was given.
 */
#include "com/tessarine/service/js/utils/JSValueWrapper.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::utils::JSValueWrapper)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

JSValueWrapper::JSValueWrapper() : value(nullptr) {}

JSValueWrapper::JSValueWrapper(JSValueRef value) : value(value) {}

JSValueWrapper::~JSValueWrapper() = default;

JSValueRef JSValueWrapper::getValue() const {
    return value;
}

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
