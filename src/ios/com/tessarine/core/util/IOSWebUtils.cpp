#include "ios/com/tessarine/core/util/IOSWebUtils.h"

#include <cstring>

#include <boost/algorithm/string/predicate.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "ios/com/tessarine/core/util/URIReference.h"
#include "platform/URLOpener.h"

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
    // The opener would open a local file with whatever program claims it,
    // launchers and scripts included: a game may send the player to the web
    // or another application, never run a file of the machine.
    if (boost::algorithm::iequals(reference.getScheme(), "file")) {
        QPLX_LOG_ERROR("Cannot open '%s': local files are not opened.", url);
        return;
    }
    std::string failure;
    if (!platform::URLOpener::open(url, failure)) {
        QPLX_LOG_ERROR("Could not open '%s': %s.", url, failure);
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
