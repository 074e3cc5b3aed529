/*
 * Keeps a decision type together with its argument, both fixed at construction and unchecked. The
 * argument is held by shared pointer, so the question keeps that object alive and getData returns
 * the same object, not a copy.
 */
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::framework::ApplicationDecisionMakerData)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ApplicationDecisionMakerData::ApplicationDecisionMakerData(uint32 type, const SPObject& data) : type(type), data(data) {
}

ApplicationDecisionMakerData::~ApplicationDecisionMakerData() = default;

uint32 ApplicationDecisionMakerData::getType() const {
    return type;
}

SPObject ApplicationDecisionMakerData::getData() const {
    return data;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
