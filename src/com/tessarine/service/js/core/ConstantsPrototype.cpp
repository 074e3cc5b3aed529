/*
 * Builds one object of numbered constants and sets it as the prototype of objects from the same
 * global context. The order is make, then applyTo for each object, then release while the context
 * still exists.
 */
#include "com/tessarine/service/js/core/ConstantsPrototype.h"

#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

ConstantsPrototype::ConstantsPrototype() : context(nullptr), prototype(nullptr) {
}

// The context may be gone by now: release runs while it exists (the class's releaseClass).
ConstantsPrototype::~ConstantsPrototype() = default;

void ConstantsPrototype::make(JSContextRef ctx, const std::vector<std::string>& names) {
    // Without this, a second make would leave the older object protected for good.
    release();
    prototype = JSObjectMake(ctx, nullptr, nullptr);
    context = JSContextGetGlobalContext(ctx);
    // Protected before the constants are added: a member variable is not seen by the collector,
    // and adding properties can start a collection.
    JSValueProtect(context, prototype);
    for (size_t value = 0; value < names.size(); ++value) {
        utils::JSUtilities::setPropertyAsValue(ctx, prototype, names[value].c_str(),
                                               JSValueMakeNumber(ctx, static_cast<double>(value)), false);
    }
}

void ConstantsPrototype::applyTo(JSContextRef ctx, JSObjectRef object) const {
    // An object from another global context keeps the prototype it has.
    if (prototype != nullptr && object != nullptr && JSContextGetGlobalContext(ctx) == context) {
        JSObjectSetPrototype(ctx, object, prototype);
    }
}

void ConstantsPrototype::release() {
    if (prototype != nullptr) {
        JSValueUnprotect(context, prototype);
    }
    prototype = nullptr;
    context = nullptr;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
