#ifndef COM_TESSARINE_CORE_NUMBERCAST_H
#define COM_TESSARINE_CORE_NUMBERCAST_H

#include <cmath>
#include <limits>
#include <type_traits>

namespace com {
namespace tessarine {
namespace core {

/*!
 The arithmetic conversion of value to To, defined for every value:
 - integers narrow to their low-order bits and widen with sign or zero fill;
 - reals truncate toward zero into integers; a truncated value outside the
   target's range is clamped to its nearest bound, and NaN gives 0 (the plain
   C++ conversion would be undefined there);
 - anything converts to bool as "differs from zero" (NaN is true).
*/
template <typename To, typename From> To numberCast(From value) {
    if constexpr (std::is_floating_point<From>::value && std::is_integral<To>::value &&
                  !std::is_same<To, bool>::value) {
        if (std::isnan(value)) {
            return 0;
        }
        const long double truncated = std::trunc(static_cast<long double>(value));
        // Exclusive upper and inclusive lower bounds: powers of two, exact in long double.
        const long double upper = std::ldexp(1.0L, std::numeric_limits<To>::digits);
        const long double lower = std::is_signed<To>::value ? -upper : 0.0L;
        if (truncated >= upper) {
            return std::numeric_limits<To>::max();
        }
        if (truncated < lower) {
            return std::numeric_limits<To>::min();
        }
        return static_cast<To>(truncated);
    } else {
        return static_cast<To>(value);
    }
}

} // namespace core
} // namespace tessarine
} // namespace com

#endif
