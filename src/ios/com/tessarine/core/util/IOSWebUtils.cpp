#include "ios/com/tessarine/core/util/IOSWebUtils.h"

#include <algorithm>
#include <cstring>

#include <boost/algorithm/string/case_conv.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "ios/com/tessarine/core/util/URIReference.h"
#include "platform/DomainNames.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::util::IOSWebUtils)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

// The characters a URL may hold as they are: RFC 3986's unreserved and
// reserved characters, and "%", so that existing escapes are kept.
bool staysUnescaped(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool isASCII(unsigned char c) {
    return c < 0x80;
}

bool hasNonASCII(const std::string& text) {
    for (const char c : text) {
        if (!isASCII(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

std::string encodeNonASCII(const std::string& text) {
    return ::com::tessarine::core::util::StringUtils::percentEncode(text, isASCII);
}

// The URL as a browser writes it before it goes out: the host's labels in their ASCII form, every other character
// beyond ASCII as the percent escapes of its UTF-8 bytes. False, with the reason, when the host is no valid name.
bool toASCIIURL(const std::string& url, std::string& ascii, std::string& error) {
    if (!hasNonASCII(url)) {
        ascii = url;
        return true;
    }
    std::string::size_type hostStart = std::string::npos;
    std::string::size_type hostEnd = std::string::npos;
    const std::string::size_type schemeEnd = url.find(':');
    if (schemeEnd != std::string::npos && url.compare(schemeEnd + 1, 2, "//") == 0) {
        const std::string::size_type authorityStart = schemeEnd + 3;
        const std::string::size_type authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
        const std::string::size_type at = url.rfind('@', authorityEnd - 1);
        hostStart = at != std::string::npos && at >= authorityStart ? at + 1 : authorityStart;
        // A bracketed address is ASCII; any other host ends at its port.
        hostEnd = std::min(url.find(':', hostStart), authorityEnd);
    }
    if (hostStart == std::string::npos || !hasNonASCII(url.substr(hostStart, hostEnd - hostStart))) {
        ascii = encodeNonASCII(url);
        return true;
    }
    const std::string host = url.substr(hostStart, hostEnd - hostStart);
    std::string asciiHost;
    std::string reason;
    if (!platform::DomainNames::toASCII(host, asciiHost, reason)) {
        error = "its host '" + host + "': " + reason;
        return false;
    }
    ascii = encodeNonASCII(url.substr(0, hostStart)) + asciiHost + encodeNonASCII(url.substr(hostEnd));
    return true;
}

} // namespace

IOSWebUtils::IOSWebUtils() = default;

IOSWebUtils::~IOSWebUtils() = default;

std::string IOSWebUtils::encodeURL(const std::string& text) {
    return ::com::tessarine::core::util::StringUtils::percentEncode(text, staysUnescaped);
}

bool IOSWebUtils::isURL(const std::string& text) {
    return isValidURL(encodeURL(text));
}

void IOSWebUtils::openURL(const std::string& text) {
    // Characters beyond ASCII are written as a browser writes them; the URL goes out in that form.
    std::string url;
    std::string failure;
    if (!toASCIIURL(text, url, failure)) {
        QPLX_LOG_ERROR("Cannot open '%s': %s.", text, failure);
        return;
    }
    // Only a well-formed URL reaches the opener: a bare path or a text such as
    // "--help" would be taken by it for a file or an option.
    const URIReference reference(url);
    if (!reference.hasScheme() || encodeURL(url) != url) {
        QPLX_LOG_ERROR("Cannot open '%s': it is not a URL.", text);
        return;
    }
    // The desktop opens any scheme with whatever program claims it: local
    // files with launchers and scripts, network shares, other applications.
    // A game may send the player to the web or to a mail, nowhere else.
    std::string scheme = reference.getScheme();
    boost::algorithm::to_lower(scheme);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        QPLX_LOG_WARNING("Not opening '%s': the scheme '%s' is not opened, only http, https and mailto are.", url,
                         reference.getScheme());
        return;
    }
    switch (opener.open(url, failure)) {
    case platform::URLOpener::STARTED:
        break;
    case platform::URLOpener::BUSY:
        QPLX_LOG_WARNING("Not opening '%s': %s.", url, failure);
        break;
    case platform::URLOpener::FAILED:
        QPLX_LOG_ERROR("Could not open '%s': %s.", url, failure);
        break;
    }
}

std::string IOSWebUtils::resolveURL(const std::string& baseURL, const std::string& relativeURL) {
    const URIReference base(baseURL);
    if (!base.hasScheme()) {
        return baseURL + relativeURL;
    }
    return URIReference(relativeURL).resolvedAgainst(base).toString();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
