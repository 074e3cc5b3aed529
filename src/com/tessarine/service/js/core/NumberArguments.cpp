/*
 * Turns script values into doubles, by decoding the value's own bits where that is proven to work
 * and through the engine's API otherwise. The first number read triggers a trial of decode against
 * the API; its verdict is kept in one variable for the whole process, so later contexts reuse it.
 * Booleans and other types do not touch the encoding.
 */
#include "com/tessarine/service/js/core/NumberArguments.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// The 64-bit engine's number encoding: int32 values carry all of these bits above their 32 bits; any other
// value with one of them set is a double whose bits were moved up by the offset.
const std::uint64_t NUMBER_TAG = 0xfffe000000000000ull;
const std::uint64_t DOUBLE_OFFSET = 1ull << 49;

enum class Encoding { UNCHECKED, READ, NOT_READ };

// Moves once from UNCHECKED to READ or NOT_READ and then stays.
Encoding encoding = Encoding::UNCHECKED;

// Compares bits, because == would call 0.0 and -0.0 equal. NaN is handled first, since two NaNs
// may differ in their bits.
bool sameNumber(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool encodingGivesTheAPIsNumbers(JSContextRef ctx) {
    // decode copies eight bytes out of the value, so a 32-bit pointer must be turned away before
    // it is called.
    if (sizeof(JSValueRef) != sizeof(std::uint64_t)) {
        return false;
    }
    const double table[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            -2.75,
                            26.0,
                            1023.5,
                            2147483647.0,
                            -2147483648.0,
                            2147483648.0,
                            -2147483649.0,
                            1e300,
                            -1e-300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double number : table) {
        const JSValueRef value = JSValueMakeNumber(ctx, number);
        if (value == nullptr || JSValueGetType(ctx, value) != kJSTypeNumber) {
            return false;
        }
        const double decoded = NumberArguments::decode(value);
        if (!sameNumber(decoded, number) || !sameNumber(decoded, JSValueToNumber(ctx, value, nullptr))) {
            return false;
        }
    }
    return true;
}

} // namespace

double NumberArguments::read(JSContextRef ctx, JSValueRef value, double defaultValue) {
    if (value == nullptr) {
        return defaultValue;
    }
    // The type is tested first so that strings and objects get the default: converting an object
    // to a number could run its valueOf.
    switch (JSValueGetType(ctx, value)) {
    case kJSTypeNumber:
        return readsEncoding(ctx) ? decode(value) : JSValueToNumber(ctx, value, nullptr);
    case kJSTypeBoolean:
        return JSValueToBoolean(ctx, value) ? 1.0 : 0.0;
    default:
        return defaultValue;
    }
}

bool NumberArguments::readsEncoding(JSContextRef ctx) {
    if (encoding == Encoding::UNCHECKED) {
        encoding = encodingGivesTheAPIsNumbers(ctx) ? Encoding::READ : Encoding::NOT_READ;
    }
    return encoding == Encoding::READ;
}

double NumberArguments::decode(JSValueRef value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // An int32 of -1 is 0xfffe0000ffffffff: the tag matches and the low 32 bits, read as signed,
    // give -1.
    if ((bits & NUMBER_TAG) == NUMBER_TAG) {
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    }
    // 0.5 has the bits 0x3fe0000000000000 and is carried as 0x3fe2000000000000; subtracting the
    // offset restores it.
    bits -= DOUBLE_OFFSET;
    double number = 0.0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
