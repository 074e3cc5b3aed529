#include "platform/DomainNames.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include <unicode/uidna.h>
#include <unicode/utypes.h>

namespace platform {

namespace {

// What browsers check of a host: joiners and right-to-left labels, not the hyphens (a name such as "a-.example"
// stays usable).
const uint32_t OPTIONS = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII;
const uint32_t IGNORED_ERRORS = UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// One IDNA converter for the program: ICU's is immutable once made and may be used by several threads.
const UIDNA* converter(std::string& error) {
    static UErrorCode openStatus = U_ZERO_ERROR;
    static const UIDNA* const made = uidna_openUTS46(OPTIONS, &openStatus);
    if (U_FAILURE(openStatus)) {
        error = std::string("the international names cannot be read: ") + u_errorName(openStatus);
        return nullptr;
    }
    return made;
}

// What a character of a name's ASCII form is told as: itself, or its code point when it shows as nothing.
std::string shown(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", byte);
    return code;
}

// Where the ASCII form holds a character that browsers forbid in a domain, or npos. The mapping makes such
// characters of ones that look harmless: a full-width at sign (U+FF20) becomes '@', a full-width solidus (U+FF0F)
// '/', U+2100 "a/c"; "good.example" U+FF20 "evil.example" would go out naming the host evil.example.
std::string::size_type forbiddenAt(const std::string& ascii) {
    for (std::string::size_type at = 0; at < ascii.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(ascii[at]);
        if (byte <= 0x20 || byte == 0x7F || std::strchr("#%/:<>?@[\\]^|", byte) != nullptr) {
            return at;
        }
    }
    return std::string::npos;
}

} // namespace

bool DomainNames::toASCII(const std::string& host, std::string& ascii, std::string& error) {
    const UIDNA* const idna = converter(error);
    if (idna == nullptr) {
        return false;
    }
    // No host name comes near this; ICU counts in int32.
    if (host.size() > 4096) {
        error = "the name is too long";
        return false;
    }
    const int32_t length = static_cast<int32_t>(host.size());
    std::string converted(static_cast<size_t>(length) * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t convertedLength = uidna_nameToASCII_UTF8(idna, host.data(), length, &converted[0],
                                                          static_cast<int32_t>(converted.size()), &info, &status);
    if (U_FAILURE(status)) {
        error = std::string("the name cannot be converted: ") + u_errorName(status);
        return false;
    }
    if ((info.errors & ~IGNORED_ERRORS) != 0) {
        error = "the name is not a valid international domain name";
        return false;
    }
    converted.resize(static_cast<size_t>(convertedLength));
    const std::string::size_type forbidden = forbiddenAt(converted);
    if (forbidden != std::string::npos) {
        error = "the name's ASCII form '" + converted + "' holds " + shown(converted[forbidden]) +
                ", which no domain name may hold";
        return false;
    }
    ascii = converted;
    return true;
}

} // namespace platform
