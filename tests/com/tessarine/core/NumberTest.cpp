/*
 * Checks the boxed number classes: conversion between stored types, text in both directions,
 * equality and class objects. Integer boxes convert by keeping low bits, whereas real boxes
 * truncate and then clamp to the target range, so the two are tested apart. Boxes are built
 * directly, through Number::New, which picks the box from the argument's type, or through the text
 * factories, which throw when no value can be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int16.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/Int8.h"
#include "com/tessarine/core/NumberFormatException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt16.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/UInt64.h"
#include "com/tessarine/core/UInt8.h"

using namespace com::tessarine::core;

namespace {

// Every integer view of one box, widened for comparison.
struct IntegerViews {
    // The expected values in the tests are brace lists in this order: signed views from narrow to
    // wide, then the unsigned ones.
    int64 i8, i16, i32, i64;
    uint64 u8, u16, u32, u64;
};

// The list fills the fields by position, so it must follow their order in IntegerViews.
IntegerViews viewsOf(const Number& number) {
    return {number.int8Value(),  number.int16Value(),  number.int32Value(),  number.int64Value(),
            number.uint8Value(), number.uint16Value(), number.uint32Value(), number.uint64Value()};
}

// Each check adds the number's text, because a failure is reported at the line in this helper and
// would not tell which box was being tested.
void expectViews(const IntegerViews& expected, const Number& number) {
    const IntegerViews actual = viewsOf(number);
    EXPECT_EQ(expected.i8, actual.i8) << number.toString();
    EXPECT_EQ(expected.i16, actual.i16) << number.toString();
    EXPECT_EQ(expected.i32, actual.i32) << number.toString();
    EXPECT_EQ(expected.i64, actual.i64) << number.toString();
    EXPECT_EQ(expected.u8, actual.u8) << number.toString();
    EXPECT_EQ(expected.u16, actual.u16) << number.toString();
    EXPECT_EQ(expected.u32, actual.u32) << number.toString();
    EXPECT_EQ(expected.u64, actual.u64) << number.toString();
}

TEST(NumberTest, IntegerConversionsKeepLowBitsAndExtendBySign) {
    const uint64 max64 = std::numeric_limits<uint64>::max();
    // The low 8 bits of -5 are 256 - 5 = 251 and the low 16 are 65531. Widening to 64 bits repeats
    // the sign, giving 2^64 - 5, which is max64 - 4.
    expectViews({-5, -5, -5, -5, 251, 65531, 4294967291u, max64 - 4}, Int32(-5));
    // The stored type is unsigned, so widening to int64 fills with zeros and keeps 4294967295,
    // while the signed views of up to 32 bits read the same bits as -1.
    expectViews({-1, -1, -1, 4294967295LL, 255, 65535, 4294967295u, 4294967295ULL}, UInt32(4294967295u));
    expectViews({-1, -1, -1, -1, 255, 65535, 4294967295u, max64}, UInt64(max64));
    expectViews({-1, -1, -1, -1, 255, 65535, 4294967295u, max64}, Int8(-1));
    // 300 does not fit in 8 bits, and 300 - 256 leaves 44 in both the signed and the unsigned
    // view.
    expectViews({44, 300, 300, 300, 44, 300, 300, 300}, Int16(300));
    expectViews({1, 1, 1, 1, 1, 1, 1, 1}, Boolean(true));
    expectViews({0, 0, 0, 0, 0, 0, 0, 0}, Boolean(false));
}

TEST(NumberTest, RealsTruncateTowardZero) {
    // For -2.9 the uint8 view is 0: a negative real clamps to the lower bound and does not wrap to
    // 254 as an integer box would.
    const struct {
        float64 value;
        int32 asInt32;
        int64 asInt64;
        uint8 asUInt8;
    } cases[] = {
        {2.9, 2, 2, 2}, {-2.9, -2, -2, 0}, {255.9, 255, 255, 255}, {0.0, 0, 0, 0}, {-0.0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Float64 number(c.value);
        EXPECT_EQ(c.asInt32, number.int32Value()) << c.value;
        EXPECT_EQ(c.asInt64, number.int64Value()) << c.value;
        EXPECT_EQ(c.asUInt8, number.uint8Value()) << c.value;
        // The same value stored as float32 must truncate to the same integer.
        EXPECT_EQ(c.asInt32, Float32(static_cast<float32>(c.value)).int32Value()) << c.value;
    }
}

TEST(NumberTest, RealsOutsideTheTargetRangeClampAndNaNGivesZero) {
    const float64 inf = std::numeric_limits<float64>::infinity();
    const float64 nan = std::numeric_limits<float64>::quiet_NaN();
    // A plain C++ cast of a real beyond the target's range is undefined behaviour, so these
    // results depend on the range being checked before the cast.
    EXPECT_EQ(std::numeric_limits<int32>::max(), Float64(3e9).int32Value());
    EXPECT_EQ(std::numeric_limits<int32>::min(), Float64(-3e9).int32Value());
    EXPECT_EQ(std::numeric_limits<int64>::max(), Float64(inf).int64Value());
    EXPECT_EQ(std::numeric_limits<int64>::min(), Float64(-inf).int64Value());
    EXPECT_EQ(std::numeric_limits<uint64>::max(), Float64(1e30).uint64Value());
    // One past the largest uint8 gives 255. An integer box holding 256 would keep its low bits and
    // give 0.
    EXPECT_EQ(255u, Float64(256.0).uint8Value());
    EXPECT_EQ(0u, Float64(-1e30).uint32Value());
    EXPECT_EQ(0, Float64(nan).int32Value());
    EXPECT_EQ(0u, Float32(std::numeric_limits<float32>::quiet_NaN()).uint64Value());
    // The largest exact values still convert exactly.
    EXPECT_EQ(9223372036854774784LL, Float64(9223372036854774784.0).int64Value());
    // -2^63 is exact in a float64 and must be accepted as in range. The expected value is written
    // as a subtraction because 9223372036854775808 does not fit in a signed 64-bit literal.
    EXPECT_EQ(-9223372036854775807LL - 1, Float64(-9223372036854775808.0).int64Value());
    EXPECT_EQ(18446744073709549568ULL, Float64(18446744073709549568.0).uint64Value());
    // The value lies below the int32 minimum, but dropping the fraction lands exactly on it.
    EXPECT_EQ(-2147483648, Float64(-2147483648.9).int32Value());
}

TEST(NumberTest, RealAndBooleanViews) {
    EXPECT_FLOAT_EQ(0.1f, Float32(0.1f).float32Value());
    // 0.1f widened to float64 differs from the literal 0.1, so the expected side is widened from
    // the same float.
    EXPECT_EQ(static_cast<float64>(0.1f), Float32(0.1f).float64Value());
    EXPECT_EQ(1.0, Boolean(true).float64Value());
    EXPECT_EQ(0.0f, Boolean(false).float32Value());
    // NaN does not compare equal to zero and therefore counts as true, while negative zero equals
    // zero and counts as false.
    EXPECT_TRUE(Float64(std::nan("")).boolValue());
    EXPECT_FALSE(Float64(-0.0).boolValue());
    EXPECT_TRUE(Int32(-1).boolValue());
    EXPECT_EQ(4294967295.0, UInt32(4294967295u).float64Value());
}

TEST(NumberTest, Texts) {
    // Reals are written with six significant digits and no trailing zeros, so 100.0 becomes "100"
    // and 1234567.0 becomes "1.23457e+06". The 8-bit rows guard against printing the value as a
    // character: 65 must not come out as "A".
    const std::pair<SPNumber, std::string> cases[] = {
        {Number::New(int32(-1)), "-1"},
        {Number::New(std::numeric_limits<uint64>::max()), "18446744073709551615"},
        {Number::New(std::numeric_limits<int64>::min()), "-9223372036854775808"},
        {Number::New(0.1), "0.1"},
        {Number::New(100.0), "100"},
        {Number::New(3.14159265), "3.14159"},
        {Number::New(1234567.0), "1.23457e+06"},
        {Number::New(0.00001), "1e-05"},
        {Number::New(-0.0), "-0"},
        {Number::New(std::numeric_limits<float64>::infinity()), "inf"},
        {Number::New(0.1f), "0.1"},
        {Number::New(true), "true"},
        {Number::New(false), "false"},
        {std::make_shared<UInt8>(65), "65"},
        {std::make_shared<Int8>(-3), "-3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, c.first->toString());
    }
}

TEST(NumberTest, TextFactoriesParseTheLeadingValue) {
    // Leading blanks are skipped and whatever follows the number is ignored. "1e3" is 1000 as a
    // real but 1 as an integer, since integer reading stops at the "e".
    EXPECT_EQ(3.5, Float64::New("  3.5")->float64Value());
    EXPECT_EQ(1000.0, Float64::New("1e3")->float64Value());
    EXPECT_EQ(42, Int64::New(" 42xyz")->int64Value());
    EXPECT_EQ(12, Int64::New("12.5")->int64Value());
    EXPECT_EQ(1, Int64::New("1e3")->int64Value());
    EXPECT_EQ(std::numeric_limits<int64>::min(), Int64::New("-9223372036854775808")->int64Value());
}

TEST(NumberTest, TextFactoriesRefuseTextsWithoutAValue) {
    // The last two texts lie one beyond each end of the int64 range. Texts out of range are
    // refused, unlike reals out of range, which clamp.
    const std::string int64Texts[] = {"", "   ", "abc", "9223372036854775808", "-9223372036854775809"};
    for (const std::string& text : int64Texts) {
        try {
            Int64::New(text);
            // FAIL() returns from the test, so the first text wrongly accepted ends the loop.
            FAIL() << "'" << text << "' was read as an int64";
        } catch (const NumberFormatException& e) {
            // The message quotes the text exactly as given, blanks included.
            EXPECT_EQ("Cannot convert '" + text + "'.", e.getMessage());
        }
    }
    const std::string float64Texts[] = {"", "x1", "1e999"};
    // "1e999" is well formed but too large for a float64, and is refused instead of becoming
    // infinity.
    for (const std::string& text : float64Texts) {
        EXPECT_THROW(Float64::New(text), NumberFormatException) << text;
    }
}

TEST(NumberTest, EqualityNeedsTheSameStoredType) {
    EXPECT_TRUE(Int32(5).equals(Int32(5)));
    EXPECT_FALSE(Int32(5).equals(Int32(6)));
    // The values agree but the stored types do not, which is enough to make the boxes unequal.
    EXPECT_FALSE(Int32(5).equals(Int64(5)));
    EXPECT_FALSE(Boolean(true).equals(Int32(1)));
    EXPECT_FALSE(Int32(5).equals(String("5")));
    // The stored type decides here, not the class: UInt32 and a bare NumberT<uint32> are equal in
    // both directions although they report different class objects.
    EXPECT_TRUE(UInt32(7).equals(NumberT<uint32>(7)));
    EXPECT_TRUE(NumberT<uint32>(7).equals(UInt32(7)));
    EXPECT_TRUE(Float64(0.0).equals(Float64(-0.0)));

    const SPFloat64 nan = Float64::New(std::nan(""));
    // NaN differs from itself by value, so this holds only if a box is equal to itself by
    // identity. Two separate NaN boxes stay unequal.
    EXPECT_TRUE(nan->equals(nan));
    EXPECT_FALSE(nan->equals(Float64::New(std::nan(""))));
}

TEST(NumberTest, ClassObjects) {
    // The last row is a bare template instance without a class object of its own, so it reports
    // its base, Number.
    const std::pair<SPNumber, std::string> cases[] = {
        {std::make_shared<UInt8>(0), "UInt8"},
        {std::make_shared<UInt16>(0), "UInt16"},
        {Number::New(0u), "UInt32"},
        {Number::New(uint64(0)), "UInt64"},
        {std::make_shared<Int8>(0), "Int8"},
        {std::make_shared<Int16>(0), "Int16"},
        {Number::New(0), "Int32"},
        {Number::New(int64(0)), "Int64"},
        {Number::New(0.0f), "Float32"},
        {Number::New(0.0), "Float64"},
        {Number::New(false), "Boolean"},
        {std::make_shared<NumberT<uint32>>(0), "Number"},
    };
    for (const auto& c : cases) {
        const std::string name = "com::tessarine::core::" + c.second;
        EXPECT_EQ(name, c.first->getClass()->getName());
        EXPECT_TRUE(Number::classObject->instanceof (c.first)) << name;
        // The classes can be found by name, but creating an instance that way is refused, as no
        // value is given.
        EXPECT_THROW(Class::forName(name)->newInstance(), IllegalStateException) << name;
    }
    // Storing an int32 does not make a box an Int32; the class hierarchy decides.
    EXPECT_FALSE(Int32::classObject->instanceof (std::make_shared<NumberT<int32>>(1)));
}

} // namespace
