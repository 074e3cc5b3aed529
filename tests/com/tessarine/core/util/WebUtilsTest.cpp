/*
 * Checks how WebUtils classifies text as a URL or as an address with a scheme, and how it names
 * HTTP status codes. isValidURL is the strict test: the whole text must match, with one of a few
 * lower-case schemes followed by "://". hasScheme only looks at the beginning, so it accepts
 * "about:blank" and mixed case, which isValidURL has no place for. The tables pair accepted texts
 * with near misses, so loosening either rule shows up as a failed row.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/util/WebUtils.h"

using com::tessarine::core::util::WebUtils;

namespace {

TEST(WebUtilsTest, IsValidURLMatchesTheWholeTextAgainstThePattern) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"http://a", true},
        {"https://example.com/path/file.html?x=1&y=2#top", true},
        {"ftp://files.example.com/pub/", true},
        {"file:///home/user/game/index.html", true},
        {"http://example.com/a%20b", true},
        {"http://user:pw@host:8080/~x/(y)|z", true},
        {"http://example.com/a_(b)", true},
        {"http://", false},
        {"HTTP://example.com", false},
        {"Http://example.com", false},
        {"mailto:someone@example.com", false},
        {"gopher://example.com", false},
        {"example.com", false},
        {"http://example.com.", false},
        {"http://example.com/?", false},
        {"http://example.com/!", false},
        {"http://example.com/:", false},
        {"http://example.com/,", false},
        {"http://example.com/;", false},
        {"http://example.com/a b", false},
        {"http://example.com/\xC3\xA9", false},
        {"see http://example.com", false},
        {"http://example.com and more", false},
        {" http://example.com", false},
        {"http://example.com\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.valid, WebUtils::isValidURL(c.text)) << c.text;
    }
    EXPECT_FALSE(WebUtils::isValidURL(std::string("http://a\0b", 10)));
}

// Where a load is told a URL (fetched) from a file's path (read from storage): an IPv6 address stands in brackets.
TEST(WebUtilsTest, URLsWithIPv6AddressesAreURLsAndPathsStayPaths) {
    // Brackets alone decide nothing: "game/[level1]/map.json" stays a path because no accepted
    // scheme stands before it. The usual rule for the last character still holds after a bracketed
    // host, so the final dot makes the last row fail.
    const struct {
        const char* text;
        bool url;
    } cases[] = {
        {"http://[::1]:8080/", true},
        {"http://[::1]/", true},
        {"http://[::1]", true},
        {"https://[2001:db8::7]:443/game/data.json?level=2", true},
        {"http://[::ffff:127.0.0.1]:80/a", true},
        {"ftp://user@[fe80::1%25eth0]/pub", true},
        {"ws://[::1]:8080/", false},
        {"[::1]:8080/index.html", false},
        {"//[::1]/index.html", false},
        {"game/[level1]/map.json", false},
        {"/tmp/[x]/sound.ogg", false},
        {"images/a[1].png", false},
        {"http://[::1]:8080/.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.url, WebUtils::isValidURL(c.text)) << c.text;
    }
}

// An address of a scheme of its own is no file's path, however the rest of it reads.
TEST(WebUtilsTest, AnAddressHasASchemeWhenItBeginsWithOneAndItsColon) {
    // A scheme starts with a letter, may go on with letters, digits, "+", "-" and ".", and ends at
    // the first colon. In "game/a:b.html" the slash comes before the colon, so what precedes it is
    // no scheme; "1a:x" fails on its leading digit and ":x" on having nothing before the colon.
    const struct {
        const char* text;
        bool scheme;
    } cases[] = {
        {"data:text/html,<p>x</p>", true},
        {"javascript:alert(1)", true},
        {"JavaScript:alert(1)", true},
        {"about:blank", true},
        {"view-source+x.y:z", true},
        {"http://example.com", true},
        {"help.html", false},
        {"game/a:b.html", false},
        {"../../../../etc/hostname", false},
        {"/etc/hostname", false},
        {":x", false},
        {"1a:x", false},
        {" data:x", false},
        {"data", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scheme, WebUtils::hasScheme(c.text)) << c.text;
    }
}

TEST(WebUtilsTest, IsValidURLCopesWithHugeTexts) {
    // The path is 4194304 characters long. A matcher that recurses once per character, as some
    // std::regex implementations do, can run out of stack on such a text.
    const std::string path(4 * 1024 * 1024, 'a');
    EXPECT_TRUE(WebUtils::isValidURL("http://example.com/" + path));
    // The mismatch comes only at the very last character, which is the costly case for a matcher
    // that backtracks: it may give up the long run piece by piece before it can answer false.
    EXPECT_FALSE(WebUtils::isValidURL("http://example.com/" + path + "."));
    EXPECT_FALSE(WebUtils::isValidURL("http://example.com/" + path + " "));
}

TEST(WebUtilsTest, StatusCodesHaveTheirNamesAndOthersTheirNumber) {
    // Names are compared letter by letter, including those without underscores such as "USEPROXY"
    // and "REQUESTURITOOLONG", so tidying the spelling breaks this test. Codes without a name,
    // among them the gap at 306, give "STATUS_CODE " and the signed number. The lowest int32 is
    // written as a subtraction because 2147483648 does not fit in an int before the minus sign is
    // applied.
    const struct {
        int32 code;
        const char* name;
    } cases[] = {
        {100, "CONTINUE"},
        {101, "SWITCHING_PROTOCOLS"},
        {200, "OK"},
        {201, "CREATED"},
        {202, "ACCEPTED"},
        {203, "NONAUTHORITATIVE"},
        {204, "NO_CONTENT"},
        {205, "RESET_CONTENT"},
        {206, "PARTIAL_CONTENT"},
        {300, "MULTIPLE_CHOICES"},
        {301, "MOVED_PERMANENTLY"},
        {302, "FOUND"},
        {303, "SEE_OTHER"},
        {304, "NOT_MODIFIED"},
        {305, "USEPROXY"},
        {307, "TEMPORARY_REDIRECT"},
        {400, "BAD_REQUEST"},
        {401, "UNAUTHORIZED"},
        {402, "PAYMENT_REQUIRED"},
        {403, "FORBIDDEN"},
        {404, "NOT_FOUND"},
        {405, "METHOD_NOT_ALLOWED"},
        {406, "NOT_ACCEPTABLE"},
        {407, "PROXY_AUTHENTICATION_REQUIRED"},
        {408, "REQUEST_TIMEOUT"},
        {409, "CONFLICT"},
        {410, "GONE"},
        {411, "LENGTH_REQUIRED"},
        {412, "PRECONDITION_FAILED"},
        {413, "REQUESTENTITYTOOLARGE"},
        {414, "REQUESTURITOOLONG"},
        {415, "UNSUPPORTEDMEDIATYPE"},
        {416, "REQUESTED_RANGE_NOT_SATISFIABLE"},
        {417, "EXPECTATION_FAILED"},
        {500, "INTERNAL_SERVER_ERROR"},
        {501, "NOT_IMPLEMENTED"},
        {502, "BAD_GATEWAY"},
        {503, "SERVICE_UNAVAILABLE"},
        {504, "GATEWAY_TIMEOUT"},
        {505, "VERSION_NOT_SUPPORTED"},
        {306, "STATUS_CODE 306"},
        {999, "STATUS_CODE 999"},
        {0, "STATUS_CODE 0"},
        {-1, "STATUS_CODE -1"},
        {-2147483647 - 1, "STATUS_CODE -2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, WebUtils::httpStatusCodeToString(c.code)) << c.code;
    }
}

} // namespace
