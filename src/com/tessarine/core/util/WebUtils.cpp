/*
 * Classifies web texts and names HTTP status codes, with no state kept between calls beyond one
 * compiled expression. The URL check matches a whole text against that expression, while the
 * scheme check scans characters only up to the first one that decides. The two can differ:
 * "data:x" has a scheme but is not a URL here.
 */
#include "com/tessarine/core/util/WebUtils.h"

#include <boost/regex.hpp>
#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/StringUtils.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::util::WebUtils);

namespace com {
namespace tessarine {
namespace core {
namespace util {

WebUtils::~WebUtils() = default;

bool WebUtils::isValidURL(const std::string& text) {
    // "[" and "]" stand around an IPv6 address: "http://[::1]:8080/" is a URL, not a file's path.
    static const boost::regex pattern(
        "\\b(https?|ftp|file)://[-A-Za-z0-9+&@#/%?=~_|!:,.;()\\[\\]]*[-A-Za-z0-9+&@#/%=~_|()\\]]");
    try {
        return boost::regex_match(text, pattern);
    } catch (const std::exception& exception) {
        // The matcher gives up on texts beyond its complexity or memory bounds
        // rather than running away; such a text is not taken for a URL.
        QPLX_LOG_ERROR("Could not check a text of %u bytes for a URL: %s", static_cast<uint32>(text.size()),
                       std::string(exception.what()));
        // The caller sees the same answer as for an ordinary mismatch; only the log tells the two
        // apart.
        return false;
    }
}

bool WebUtils::hasScheme(const std::string& text) {
    // Plain range comparisons keep the answer independent of the locale and well defined for bytes
    // above 127, which may be negative as char.
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isLetter(text[0])) {
        return false;
    }
    // Starts at 1 because the first character has stricter rules: digits and signs may follow a
    // letter but not lead. "data:x" answers true at index 4, and one letter with a colon is
    // enough.
    for (std::size_t at = 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ':') {
            return true;
        }
        // Stopping here keeps a later colon from counting: "img/a:b" ends at the slash, index 3.
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    // Reached when the text ends without a colon, as "about" does.
    return false;
}

std::string WebUtils::httpStatusCodeToString(int32 statusCode) {
    switch (statusCode) {
    case 100:
        return "CONTINUE";
    case 101:
        return "SWITCHING_PROTOCOLS";
    case 200:
        return "OK";
    case 201:
        return "CREATED";
    case 202:
        return "ACCEPTED";
    case 203:
        return "NONAUTHORITATIVE";
    case 204:
        return "NO_CONTENT";
    case 205:
        return "RESET_CONTENT";
    case 206:
        return "PARTIAL_CONTENT";
    case 300:
        return "MULTIPLE_CHOICES";
    case 301:
        return "MOVED_PERMANENTLY";
    case 302:
        return "FOUND";
    case 303:
        return "SEE_OTHER";
    case 304:
        return "NOT_MODIFIED";
    case 305:
        return "USEPROXY";
    case 307:
        return "TEMPORARY_REDIRECT";
    case 400:
        return "BAD_REQUEST";
    case 401:
        return "UNAUTHORIZED";
    case 402:
        return "PAYMENT_REQUIRED";
    case 403:
        return "FORBIDDEN";
    case 404:
        return "NOT_FOUND";
    case 405:
        return "METHOD_NOT_ALLOWED";
    case 406:
        return "NOT_ACCEPTABLE";
    case 407:
        return "PROXY_AUTHENTICATION_REQUIRED";
    case 408:
        return "REQUEST_TIMEOUT";
    case 409:
        return "CONFLICT";
    case 410:
        return "GONE";
    case 411:
        return "LENGTH_REQUIRED";
    case 412:
        return "PRECONDITION_FAILED";
    case 413:
        return "REQUESTENTITYTOOLARGE";
    case 414:
        return "REQUESTURITOOLONG";
    case 415:
        return "UNSUPPORTEDMEDIATYPE";
    case 416:
        return "REQUESTED_RANGE_NOT_SATISFIABLE";
    case 417:
        return "EXPECTATION_FAILED";
    case 500:
        return "INTERNAL_SERVER_ERROR";
    case 501:
        return "NOT_IMPLEMENTED";
    case 502:
        return "BAD_GATEWAY";
    case 503:
        return "SERVICE_UNAVAILABLE";
    case 504:
        return "GATEWAY_TIMEOUT";
    case 505:
        return "VERSION_NOT_SUPPORTED";
    default:
        // Codes not listed, such as 306 or 418, keep their number: 418 gives "STATUS_CODE 418".
        return "STATUS_CODE " + StringUtils::toString(statusCode);
    }
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
