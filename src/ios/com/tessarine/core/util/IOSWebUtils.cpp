#include "ios/com/tessarine/core/util/IOSWebUtils.h"

#include <cstring>

#include <boost/algorithm/string/case_conv.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "ios/com/tessarine/core/util/URIReference.h"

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

} // namespace

IOSWebUtils::IOSWebUtils() = default;

IOSWebUtils::~IOSWebUtils() = default;

std::string IOSWebUtils::encodeURL(const std::string& text) {
    return ::com::tessarine::core::util::StringUtils::percentEncode(text, staysUnescaped);
}

bool IOSWebUtils::isURL(const std::string& text) {
    return isValidURL(encodeURL(text));
}

void IOSWebUtils::openURL(const std::string& url) {
    // Only a well-formed URL reaches the opener: a bare path or a text such as
    // "--help" would be taken by it for a file or an option.
    const URIReference reference(url);
    if (!reference.hasScheme() || encodeURL(url) != url) {
        QPLX_LOG_ERROR("Cannot open '%s': it is not a URL.", url);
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
    std::string failure;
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
