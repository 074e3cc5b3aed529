/*
 * Reads numbers from a text under the control of a small scanf-like format. scan walks the format
 * with one scanner, whose position is the cursor shared by all the read methods. Decimal and
 * hexadecimal integers go through readSigned and readDigits, while readReal finds the extent of a
 * number itself and leaves the conversion to std::from_chars. The first mismatch ends the scan,
 * and the numbers stored before it are kept and counted.
 */
#include "com/tessarine/core/CSSColorScanner.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace com {
namespace tessarine {
namespace core {

namespace {

// The limits are held as doubles, which represent every 32-bit integer exactly, so comparing
// against them involves no rounding.
const float64 int32Maximum = std::numeric_limits<int32>::max();
const float64 int32Minimum = std::numeric_limits<int32>::min();

// A decimal exponent beyond every double's: reading further digits changes nothing.
const long exponentLimit = 100000;

bool isWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Answers -1 for a character that is no digit in the chosen base: 'f' is 15 in hexadecimal and -1
// in decimal.
int digitValue(char c, bool hexadecimal) {
    if (isDecimalDigit(c)) {
        return c - '0';
    }
    if (hexadecimal) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower >= 'a' && lower <= 'f') {
            return lower - 'a' + 10;
        }
    }
    return -1;
}

float64 saturateToInt32(float64 value) {
    return value > int32Maximum ? int32Maximum : (value < int32Minimum ? int32Minimum : value);
}

} // namespace

// Only a reference to the text is kept, so the text must outlive the scanner.
CSSColorScanner::CSSColorScanner(const std::string& text) : text(text), position(0) {
}

std::size_t CSSColorScanner::scan(const std::string& text, const char* format, float64* values,
                                  std::size_t capacity) {
    CSSColorScanner scanner(text);
    std::size_t count = 0;
    for (const char* f = format; *f != '\0'; ++f) {
        // White space in the format matches any run of white space in the text, including none.
        if (isWhiteSpace(*f)) {
            scanner.skipWhiteSpace();
            continue;
        }
        if (*f != '%') {
            if (scanner.position >= text.size() || text[scanner.position] != *f) {
                break;
            }
            ++scanner.position;
            continue;
        }
        ++f;
        std::size_t width = 0;
        while (isDecimalDigit(*f)) {
            width = width * 10 + static_cast<std::size_t>(*f - '0');
            ++f;
        }
        float64 value = 0.0;
        bool read = false;
        switch (*f) {
        case '%':
            scanner.skipWhiteSpace();
            if (scanner.position >= text.size() || text[scanner.position] != '%') {
                return count;
            }
            ++scanner.position;
            // This continues the for loop, whose increment steps past the second percent sign; no
            // value is stored.
            continue;
        case 'd':
            read = scanner.readInteger(value);
            break;
        case 'x':
            read = scanner.readHexadecimal(width == 0 ? std::numeric_limits<std::size_t>::max() : width, value);
            break;
        case 'f':
            read = scanner.readReal(value);
            break;
        default:
            // A format that ends right after a percent sign also lands here, before the loop's
            // increment could step past the terminator.
            return count;
        }
        // Capacity is checked after the read, so a number beyond it is consumed but neither stored
        // nor counted.
        if (!read || count >= capacity) {
            break;
        }
        values[count++] = value;
    }
    return count;
}

void CSSColorScanner::skipWhiteSpace() {
    while (position < text.size() && isWhiteSpace(text[position])) {
        ++position;
    }
}

// Answers the number of digits consumed, which lets the caller tell a written 0 from no number at
// all.
std::size_t CSSColorScanner::readDigits(bool hexadecimal, std::size_t width, float64& value) {
    const float64 base = hexadecimal ? 16.0 : 10.0;
    std::size_t digits = 0;
    value = 0.0;
    while (digits < width && position < text.size()) {
        const int digit = digitValue(text[position], hexadecimal);
        if (digit < 0) {
            break;
        }
        // Past the 32-bit range the value only saturates; the digits are still read.
        if (value <= int32Maximum) {
            value = value * base + digit;
        }
        ++position;
        ++digits;
    }
    return digits;
}

bool CSSColorScanner::readInteger(float64& value) {
    return readSigned(false, std::numeric_limits<std::size_t>::max(), value);
}

bool CSSColorScanner::readHexadecimal(std::size_t width, float64& value) {
    return readSigned(true, width, value);
}

bool CSSColorScanner::readSigned(bool hexadecimal, std::size_t width, float64& value) {
    skipWhiteSpace();
    bool negative = false;
    // A sign uses up one place of the width, so "-f" fills %2x and gives -15. Testing the width
    // first keeps the decrement from wrapping around.
    if (width > 0 && position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
        --width;
    }
    if (readDigits(hexadecimal, width, value) == 0) {
        // White space and sign stay consumed on failure; scan stops at once, so nothing is read
        // from there again.
        return false;
    }
    // The sign is applied before the limit because the negative range reaches one further than the
    // positive: -2147483648 is kept, while 3000000000 becomes 2147483647.
    value = saturateToInt32(negative ? -value : value);
    return true;
}

bool CSSColorScanner::readReal(float64& value) {
    skipWhiteSpace();
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    if (readWord("nan")) {
        value = std::numeric_limits<float64>::quiet_NaN();
        return true;
    }
    // The longer word is tried first; otherwise "inf" would match and leave "inity" behind in the
    // text.
    if (readWord("infinity") || readWord("inf")) {
        value = negative ? -std::numeric_limits<float64>::infinity() : std::numeric_limits<float64>::infinity();
        return true;
    }

    // The decimal form: digits, an optional fraction, an optional exponent. The place of the first
    // significant digit is kept for the values that a double cannot hold.
    const std::size_t start = position;
    std::size_t digits = 0;
    // These counts locate the first non-zero digit: "0070" has two significant integer digits, and
    // "0.0025" has two leading fraction zeros.
    std::size_t significantIntegerDigits = 0;
    std::size_t leadingFractionZeros = 0;
    bool significant = false;
    while (position < text.size() && isDecimalDigit(text[position])) {
        significant = significant || text[position] != '0';
        significantIntegerDigits += significant ? 1 : 0;
        ++position;
        ++digits;
    }
    if (position < text.size() && text[position] == '.') {
        ++position;
        while (position < text.size() && isDecimalDigit(text[position])) {
            significant = significant || text[position] != '0';
            leadingFractionZeros += significant ? 0 : 1;
            ++position;
            ++digits;
        }
    }
    if (digits == 0) {
        position = start;
        return false;
    }
    long exponent = 0;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        // The exponent is examined with a separate position and accepted only when a digit
        // follows. "1e+" thus reads as 1, and the "e" is left for the format to match.
        std::size_t exponentPosition = position + 1;
        bool negativeExponent = false;
        if (exponentPosition < text.size() && (text[exponentPosition] == '+' || text[exponentPosition] == '-')) {
            negativeExponent = text[exponentPosition] == '-';
            ++exponentPosition;
        }
        if (exponentPosition < text.size() && isDecimalDigit(text[exponentPosition])) {
            while (exponentPosition < text.size() && isDecimalDigit(text[exponentPosition])) {
                // Growth stops at the limit, so the exponent never exceeds 999999 and cannot
                // overflow, though its remaining digits are still passed over.
                if (exponent < exponentLimit) {
                    exponent = exponent * 10 + (text[exponentPosition] - '0');
                }
                ++exponentPosition;
            }
            exponent = negativeExponent ? -exponent : exponent;
            position = exponentPosition;
        }
    }

    const std::from_chars_result result =
        std::from_chars(text.data() + start, text.data() + position, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the place of the first significant digit decides.
        const long magnitude = significantIntegerDigits > 0 ? static_cast<long>(significantIntegerDigits) + exponent
                                                            : exponent - static_cast<long>(leadingFractionZeros);
        // "1e400" has a magnitude of 1 + 400 = 401 and becomes infinity; "0.001e-400" has -400 - 2
        // = -402 and becomes 0.
        value = magnitude > 0 ? std::numeric_limits<float64>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        position = start;
        return false;
    }
    // from_chars was given the digits without their sign, so the sign is applied here, to an
    // infinity or a zero as well.
    if (negative) {
        value = -value;
    }
    return true;
}

// Matches the whole word or nothing: position moves only after the last letter. Only the text is
// lowered, so word must be in lower case.
bool CSSColorScanner::readWord(const char* word) {
    std::size_t length = 0;
    while (word[length] != '\0') {
        if (position + length >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[position + length])) != word[length]) {
            return false;
        }
        ++length;
    }
    position += length;
    return true;
}

} // namespace core
} // namespace tessarine
} // namespace com
