#ifndef COM_TESSARINE_CORE_FRAMEWORK_TYPEDKEY_H
#define COM_TESSARINE_CORE_FRAMEWORK_TYPEDKEY_H

#include <memory>
#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class TypedKey
 Reads the keys of the application configuration as the types they must
 hold. Each element of the configuration words its own errors, so the caller
 gives the text; the failure is IllegalArgumentException with that text.
*/
class TypedKey {
public:
    /*! The value under key as a T; empty when the key is absent. */
    template <typename T>
    static std::shared_ptr<T> optional(const Dictionary& element, const std::string& key,
                                       const std::string& wrongTypeText) {
        const SPObject value = element.get(key);
        return value ? as<T>(value, wrongTypeText) : std::shared_ptr<T>();
    }

    /*! The value under key as a T; an absent key fails with missingText. */
    template <typename T>
    static std::shared_ptr<T> required(const Dictionary& element, const std::string& key,
                                       const std::string& missingText, const std::string& wrongTypeText) {
        const SPObject value = element.get(key);
        if (!value) {
            QPLX_THROW(IllegalArgumentException, missingText);
        }
        return as<T>(value, wrongTypeText);
    }

    /*! value as a T; a null value fails too. */
    template <typename T> static std::shared_ptr<T> as(const SPObject& value, const std::string& wrongTypeText) {
        const std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(value);
        if (!typed) {
            QPLX_THROW(IllegalArgumentException, wrongTypeText);
        }
        return typed;
    }
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
