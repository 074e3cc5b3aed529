#ifndef COM_TESSARINE_CORE_NULLABLEOBJECTS_H
#define COM_TESSARINE_CORE_NULLABLEOBJECTS_H

#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*! Containers may hold empty pointers: two empty ones are equal, an empty and a set one are not. */
inline bool equalOrBothEmpty(const SPObject& first, const SPObject& second) {
    if (!first || !second) {
        return !first && !second;
    }
    return first->equals(*second);
}

/*! The text of an object that may be empty: "null" for an empty pointer. */
inline std::string textOrNull(const SPObject& object) {
    return object ? object->toString() : "null";
}

} // namespace core
} // namespace tessarine
} // namespace com

#endif
