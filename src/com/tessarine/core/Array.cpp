/*
 * Implements an ordered list of shared object pointers on top of one vector. Elements may be
 * empty, so comparison and printing go through helpers that accept empty pointers. Indexed reads
 * are checked against the size, while iteration hands out the vector's own iterators, which a
 * later add can invalidate.
 */
#include "com/tessarine/core/Array.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullableObjects.h"

QPLX_REGISTER_CLASS(com::tessarine::core::Array)

namespace com {
namespace tessarine {
namespace core {

Array::Array() = default;

Array::Array(const Elements& elements) : elements(elements) {
}

// The vector starts with count empty pointers, and add appends after them: New(3) followed by one
// add gives a size of 4.
Array::Array(uint32 count) : elements(count) {
}

Array::~Array() = default;

SPArray Array::New() {
    return std::make_shared<Array>();
}

SPArray Array::New(uint32 count) {
    return std::make_shared<Array>(count);
}

bool Array::equals(const Object& other) const {
    if (this == &other) {
        return true;
    }
    const Array* array = dynamic_cast<const Array*>(&other);
    // The cast gives null for an object that is no Array. Sizes are compared before the loop, so i
    // is a valid index in both vectors.
    if (array == nullptr || array->elements.size() != elements.size()) {
        return false;
    }
    for (Elements::size_type i = 0; i < elements.size(); ++i) {
        if (!equalOrBothEmpty(elements[i], array->elements[i])) {
            return false;
        }
    }
    return true;
}

std::string Array::toString() const {
    std::string text = "Array = [";
    for (Elements::size_type i = 0; i < elements.size(); ++i) {
        if (i != 0) {
            text += ", ";
        }
        text += textOrNull(elements[i]);
    }
    return text + "]";
}

void Array::add(const SPObject& value) {
    elements.push_back(value);
}

SPObject Array::get(uint32 index) const {
    // index is unsigned, so a negative argument arrives as a very large value and fails this same
    // test.
    if (index >= elements.size()) {
        QPLX_THROW(IllegalArgumentException, "The index " + std::to_string(index) +
                                                 " is out of the array's bounds; its size is " +
                                                 std::to_string(elements.size()) + ".");
    }
    return elements[index];
}

uint32 Array::size() const {
    return static_cast<uint32>(elements.size());
}

Array::iterator Array::begin() {
    return elements.begin();
}

Array::iterator Array::end() {
    return elements.end();
}

Array::const_iterator Array::begin() const {
    return elements.begin();
}

Array::const_iterator Array::end() const {
    return elements.end();
}

} // namespace core
} // namespace tessarine
} // namespace com
