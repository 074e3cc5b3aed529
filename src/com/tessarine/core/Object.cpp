/*
 * Gives framework classes their default behaviour: equality by identity, a text made of class name
 * and address, and named values that are neither stored nor found. The shared-pointer equals and
 * toString go through virtual methods, so an override of equals or getClass changes their results
 * too.
 */
#include "com/tessarine/core/Object.h"

#include <cstdint>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/ClassRegistration.h"

QPLX_DEFINE_CLASS_OBJECT(com::tessarine::core::Object, InstantiableClassT, "com::tessarine::core::Object");

namespace com {
namespace tessarine {
namespace core {

Object::~Object() = default;

bool Object::equals(const Object& other) const {
    return this == &other;
}

bool Object::equals(const SPObject& other) const {
    // An absent value (a missing dictionary entry, say) equals nothing.
    return other && equals(*other);
}

std::string Object::toString() const {
    return getClass()->getName() + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

// The value is dropped without an error, so a class that accepts named values must override this.
void Object::set(const std::string&, const SPObject&) {
}

SPObject Object::get(const std::string&) const {
    return SPObject();
}

SPClass Object::getClass() const {
    return classObject;
}

} // namespace core
} // namespace tessarine
} // namespace com
