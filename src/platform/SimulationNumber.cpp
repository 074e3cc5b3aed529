/*
 * Converts whole words with the C library's parsers and turns each way they can fall short into
 * one exception that quotes the word.
 */
#include "platform/SimulationNumber.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace platform {

float64 SimulationNumber::parseFinite(const std::string& word, const std::string& what) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good word.
    errno = 0;
    const float64 value = std::strtod(word.c_str(), &end);
    // "12x" stops at the x, "1e999" sets ERANGE, and "nan" parses without error, so isfinite must
    // catch it.
    if (word.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        throw std::invalid_argument(what + " is no finite number: '" + word + "'");
    }
    return value;
}

int32 SimulationNumber::parseInteger(const std::string& word, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 parses but exceeds INT32_MAX.
    if (word.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        throw std::invalid_argument(what + " is no whole number: '" + word + "'");
    }
    return static_cast<int32>(value);
}

void SimulationNumber::expectCount(const std::vector<std::string>& words, std::size_t count, const std::string& usage) {
    if (words.size() != count) {
        throw std::invalid_argument("expected " + std::to_string(count) + " words: " + usage);
    }
}

} // namespace platform
