/*
 * Publishes a global constructor for a binding class and keeps the prototype from which its
 * objects read their constants. exportConstructor builds both, applyConstants then links a new
 * object to the prototype, and releaseClass lets the prototype go before the class handle.
 */
#include "com/tessarine/service/js/core/JSClassWithConstants.h"

#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

JSClassWithConstants::JSClassWithConstants(const std::string& name, const std::vector<std::string>& constants,
                                           JSObjectCallAsConstructorCallback construct)
    : JSAbstractObject(true), constants(constants), constructCallback(construct) {
    // Assigned in the body because the member is inherited and cannot stand in the initialiser
    // list.
    constructorName = name;
}

void JSClassWithConstants::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, constructCallback);
    // Without a constructor neither the global nor the prototype is made.
    if (constructor == nullptr) {
        return;
    }
    utils::JSUtilities::setPropertyAsValue(ctx, JSContextGetGlobalObject(ctx), constructorName.c_str(), constructor,
                                           false);
    prototype.make(ctx, constants);
}

void JSClassWithConstants::releaseClass() {
    prototype.release();
    JSAbstractObject::releaseClass();
}

void JSClassWithConstants::applyConstants(JSContextRef ctx, JSObjectRef object) const {
    prototype.applyTo(ctx, object);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
