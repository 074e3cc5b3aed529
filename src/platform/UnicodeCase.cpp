#include "platform/UnicodeCase.h"

#include <limits>
#include <vector>

#include <unicode/ustring.h>
#include <unicode/utypes.h>

namespace platform {

namespace {

typedef int32_t (*CaseMapping)(UChar* destination, int32_t capacity, const UChar* source, int32_t length,
                               const char* locale, UErrorCode* status);

// ICU's locale name of the root locale, whose case rules are language-neutral.
const char* const ROOT_LOCALE = "";

bool mapCase(const std::string& text, CaseMapping mapping, std::string& result) {
    // UTF-16 never needs more units than the UTF-8 text has bytes, and ICU counts in int32.
    if (text.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max() / 4)) {
        return false;
    }
    const int32_t length = static_cast<int32_t>(text.size());

    // u_strFromUTF8 (unlike its "WithSub" sibling) refuses ill-formed UTF-8.
    std::vector<UChar> source(static_cast<size_t>(length) + 1);
    int32_t sourceLength = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(source.data(), length + 1, &sourceLength, text.data(), length, &status);
    if (U_FAILURE(status)) {
        return false;
    }

    // Full mappings may lengthen the text; ICU tells the size it needs when the first guess is short.
    std::vector<UChar> mapped(static_cast<size_t>(sourceLength) + 16);
    status = U_ZERO_ERROR;
    int32_t mappedLength =
        mapping(mapped.data(), static_cast<int32_t>(mapped.size()), source.data(), sourceLength, ROOT_LOCALE, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        mapped.resize(static_cast<size_t>(mappedLength) + 1);
        status = U_ZERO_ERROR;
        mappedLength = mapping(mapped.data(), static_cast<int32_t>(mapped.size()), source.data(), sourceLength,
                               ROOT_LOCALE, &status);
    }
    if (U_FAILURE(status)) {
        return false;
    }

    int32_t utf8Length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &utf8Length, mapped.data(), mappedLength, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return false;
    }
    std::string utf8(static_cast<size_t>(utf8Length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(&utf8[0], utf8Length, nullptr, mapped.data(), mappedLength, &status);
    // Filling the buffer exactly leaves no room for a terminator; ICU warns of that, which is no failure.
    if (U_FAILURE(status)) {
        return false;
    }
    result.swap(utf8);
    return true;
}

} // namespace

bool UnicodeCase::toUpper(const std::string& text, std::string& result) {
    return mapCase(text, u_strToUpper, result);
}

bool UnicodeCase::toLower(const std::string& text, std::string& result) {
    return mapCase(text, u_strToLower, result);
}

} // namespace platform
