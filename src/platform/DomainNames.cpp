#include "platform/DomainNames.h"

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
    ascii = converted;
    return true;
}

} // namespace platform
