#ifndef COM_TESSARINE_CORE_NUMBERT_H
#define COM_TESSARINE_CORE_NUMBERT_H

#include <string>
#include <type_traits>

#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/util/StringUtils.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class NumberT
 A number box holding one value of T. A plain NumberT answers the Number
 class object; the eleven named kinds (Int32, Float64, ...) derive from it.
*/
template <typename T> class NumberT : public Number {
public:
    typedef T ValueType;

    explicit NumberT(T value) : value(value) {}

    /*! Parses text as StringUtils::convert does; throws NumberFormatException and makes no box. */
    explicit NumberT(const std::string& text) : value() { util::StringUtils::convert(text, value); }

    using Object::equals;

    /*! The same object, or a NumberT of the same T whose value compares equal with ==. */
    bool equals(const Object& other) const override {
        if (this == &other) {
            return true;
        }
        const NumberT<T>* number = dynamic_cast<const NumberT<T>*>(&other);
        return number != nullptr && number->value == value;
    }

    std::string toString() const override {
        if constexpr (std::is_same<T, bool>::value) {
            return value ? "true" : "false";
        } else {
            return util::StringUtils::toString(value);
        }
    }

    int8 int8Value() const override { return numberCast<int8>(value); }
    int16 int16Value() const override { return numberCast<int16>(value); }
    int32 int32Value() const override { return numberCast<int32>(value); }
    int64 int64Value() const override { return numberCast<int64>(value); }
    uint8 uint8Value() const override { return numberCast<uint8>(value); }
    uint16 uint16Value() const override { return numberCast<uint16>(value); }
    uint32 uint32Value() const override { return numberCast<uint32>(value); }
    uint64 uint64Value() const override { return numberCast<uint64>(value); }
    float32 float32Value() const override { return numberCast<float32>(value); }
    float64 float64Value() const override { return numberCast<float64>(value); }
    bool boolValue() const override { return numberCast<bool>(value); }

private:
    T value;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
