/*
 * Carries a decision maker's reply as a type number and a payload pointer, both fixed at
 * construction. The constructor does not check one against the other, so a caller reads the type
 * before relying on the data.
 */
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::framework::ApplicationDecisionMakerResponse)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ApplicationDecisionMakerResponse::ApplicationDecisionMakerResponse(uint32 type, const SPObject& data)
    : type(type), data(data) {
}

ApplicationDecisionMakerResponse::~ApplicationDecisionMakerResponse() = default;

uint32 ApplicationDecisionMakerResponse::getType() const {
    return type;
}

SPObject ApplicationDecisionMakerResponse::getData() const {
    return data;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
