#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "support/FakeDesktopOpener.h"
#include "support/LogAssertions.h"

using com::tessarine::core::Class;
using com::tessarine::core::util::WebUtils;
using ios::com::tessarine::core::util::IOSWebUtils;

namespace {

class IOSWebUtilsTest : public ::testing::Test {
protected:
    static std::string output(const std::function<void()>& calls) {
        ::testing::internal::CaptureStdout();
        calls();
        return ::testing::internal::GetCapturedStdout();
    }

    IOSWebUtils webUtils;
};

TEST_F(IOSWebUtilsTest, IsCreatedByNameAsWebUtils) {
    EXPECT_TRUE(Class::newTypedInstance<WebUtils>("ios::com::tessarine::core::util::IOSWebUtils"));
}

TEST_F(IOSWebUtilsTest, EncodeURLEscapesWhatMayNotStandInAURL) {
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"http://example.com/my file.html", "http://example.com/my%20file.html"},
        {"http://example.com/caf\xC3\xA9", "http://example.com/caf%C3%A9"},
        {"http://example.com/a%20b%zz", "http://example.com/a%20b%zz"},
        {"http://u:p@h:8/p;x?a=1&b=2+3#f[0]!$'()*,~._-", "http://u:p@h:8/p;x?a=1&b=2+3#f[0]!$'()*,~._-"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"a\tb\r\nc\x7F", "a%09b%0D%0Ac%7F"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xFF\xFE", "%FF%FE"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, webUtils.encodeURL(c.text)) << c.text;
    }
}

TEST_F(IOSWebUtilsTest, IsURLChecksTheEscapedText) {
    const struct {
        const char* text;
        bool isURL;
    } cases[] = {
        {"http://example.com/my file.html", true},
        {"http://example.com/caf\xC3\xA9", true},
        {"https://example.com/{id}", true},
        {"http://example.com/", true},
        {"http://", false},
        {"HTTP://example.com", false},
        {"http://example.com/end.", false},
        {"games/index.html", false},
        {"see http://example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.isURL, webUtils.isURL(c.text)) << c.text;
    }
    EXPECT_FALSE(WebUtils::isValidURL("http://example.com/my file.html")) << "only the escaped text passes";
}

TEST_F(IOSWebUtilsTest, ResolveURLResolvesAgainstAURLAndJoinsOtherwise) {
    const struct {
        const char* base;
        const char* relative;
        const char* expected;
    } cases[] = {
        {"http://example.com/game/index.html", "js/main.js", "http://example.com/game/js/main.js"},
        {"http://example.com/game/index.html", "../img/a.png", "http://example.com/img/a.png"},
        {"http://example.com/game/", "/root.js", "http://example.com/root.js"},
        {"http://example.com/game/index.html", "https://cdn.example.com/lib.js", "https://cdn.example.com/lib.js"},
        {"http://example.com/game/index.html?level=2#top", "", "http://example.com/game/index.html?level=2"},
        {"http://example.com", "a.js", "http://example.com/a.js"},
        {"http://example.com/game/index.html", "my file.js", "http://example.com/game/my file.js"},
        {"file:///data/game/index.html", "sound/a.ogg", "file:///data/game/sound/a.ogg"},
        {"game/index.html", "main.js", "game/index.htmlmain.js"},
        {"", "main.js", "main.js"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, webUtils.resolveURL(c.base, c.relative)) << c.base << " + " << c.relative;
    }
}

TEST_F(IOSWebUtilsTest, OpenURLHandsOnlyURLsToTheOpener) {
    for (const char* text : {"--help", "/etc/passwd", "http://example.com/a b", "relative/page.html", "",
                             "http://example.com/\n--version", "-http://example.com/"}) {
        const std::string log = output([&] { webUtils.openURL(text); });
        EXPECT_NE(std::string::npos, log.find("Cannot open '" + std::string(text) + "': it is not a URL.")) << log;
    }
}

// A desktop whose opener records what it is given.
class IOSWebUtilsOpenURLTest : public IOSWebUtilsTest {
protected:
    testsupport::FakeDesktopOpener desktop;
};

// The desktop would hand any scheme to the program that claims it (launchers, network shares, scripts): a game
// opens web pages and mails only.
TEST_F(IOSWebUtilsOpenURLTest, OnlyWebAndMailAddressesAreOpened) {
    desktop.writeRecordingOpener();
    const struct {
        const char* url;
        const char* refusedScheme;
    } cases[] = {
        {"http://example.com/page?x=1", nullptr},
        {"https://example.com/", nullptr},
        {"HTTPS://EXAMPLE.COM/upper", nullptr},
        {"mailto:someone@example.com?subject=hi", nullptr},
        {"file:///usr/share/applications/xterm.desktop", "file"},
        {"FILE:///tmp/run.sh", "FILE"},
        {"smb://server/share/setup.exe", "smb"},
        {"javascript:alert(1)", "javascript"},
        {"data:text/html,hello", "data"},
        {"ftp://example.com/file", "ftp"},
        {"ssh://example.com", "ssh"},
        {"steam://run/1", "steam"},
        {"tel:+15555550100", "tel"},
        {"pevrixjs-made-up:launch?now", "pevrixjs-made-up"},
    };
    std::vector<std::string> opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Each on utilities of its own: none waits for another's opener to end.
        IOSWebUtils utilities;
        const std::string log = output([&] { utilities.openURL(c.url); });
        if (c.refusedScheme == nullptr) {
            opened.push_back(c.url);
            EXPECT_EQ("", log);
        } else {
            EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_WARNING",
                                            "Not opening '" + std::string(c.url) + "': the scheme '" +
                                                c.refusedScheme + "' is not opened, only http, https and mailto are."));
        }
    }
    std::vector<std::string> recorded = desktop.recorded(opened.size());
    std::sort(opened.begin(), opened.end());
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(opened, recorded);
}

// An address with characters beyond ASCII opens as a browser opens it: the host in its ASCII form, every other such
// character as the escapes of its UTF-8 bytes; a host that is no valid name, or a blank, is still refused.
TEST_F(IOSWebUtilsOpenURLTest, AddressesBeyondASCIIOpenAsBrowsersWriteThem) {
    desktop.writeRecordingOpener();
    std::string longHost;
    for (int i = 0; i < 3000; ++i) {
        longHost += "\u00e9";
    }
    const std::string tooLong = "https://" + longHost + ".example/";
    const struct {
        std::string url;
        const char* opened; // null: refused with the error
        std::string error;
    } cases[] = {
        {"https://example.com/caf\u00e9?q=na\u00efve#\u00f1", "https://example.com/caf%C3%A9?q=na%C3%AFve#%C3%B1", ""},
        {"https://b\u00fccher.example/stra\u00dfe", "https://xn--bcher-kva.example/stra%C3%9Fe", ""},
        {"https://user:p\u00e4ss@M\u00fcnchen.de:8080/\u20ac", "https://user:p%C3%A4ss@xn--mnchen-3ya.de:8080/%E2%82%AC", ""},
        {"http://\u65e5\u672c.jp/", "http://xn--wgv71a.jp/", ""},
        {"https://\u65e5\u672c\u3002jp", "https://xn--wgv71a.jp", ""},
        {"https://example.com/\U0001F600", "https://example.com/%F0%9F%98%80", ""},
        {"mailto:jos\u00e9@example.com?subject=\u00e7a", "mailto:jos%C3%A9@example.com?subject=%C3%A7a", ""},
        {"https://a\u200db.example/", nullptr,
         "Cannot open 'https://a\u200db.example/': its host 'a\u200db.example': the name is not a valid "
         "international domain name."},
        {"https://example.com/caf\u00e9 au lait", nullptr,
         "Cannot open 'https://example.com/caf\u00e9 au lait': it is not a URL."},
        // Hostile hosts: bytes that are no UTF-8, a name no resolver takes.
        {"https://\xFF\xFE.example/", nullptr,
         "Cannot open 'https://\xFF\xFE.example/': its host '\xFF\xFE.example': the name is not a valid "
         "international domain name."},
        {tooLong, nullptr, "Cannot open '" + tooLong + "': its host '" + longHost + ".example': the name is too long."},
    };
    std::vector<std::string> opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 100));
        IOSWebUtils utilities;
        const std::string log = output([&] { utilities.openURL(c.url); });
        if (c.opened != nullptr) {
            opened.push_back(c.opened);
            EXPECT_EQ("", log);
        } else {
            EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR", c.error));
        }
    }
    std::vector<std::string> recorded = desktop.recorded(opened.size());
    std::sort(opened.begin(), opened.end());
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(opened, recorded);
}

// Full-width and other look-alike characters map to '@', '/', '?' ... in a host's ASCII form, where they would name
// another host than the text shows ("good.example" U+FF20 "evil.example" would open evil.example): such a host is
// refused, as browsers refuse it, whether the mapping or the text itself put the character there. Ordinary names beyond
// ASCII, and look-alikes outside the host, still open.
TEST_F(IOSWebUtilsOpenURLTest, HostsWhoseASCIIFormHoldsWhatBrowsersForbidAreRefused) {
    desktop.writeRecordingOpener();
    const struct {
        std::string host;
        const char* asciiForm;
        const char* forbidden;
    } refused[] = {
        {"good.example\uFF20evil.example", "good.example@evil.example", "'@'"},
        {"good.example\uFE6Bevil.example", "good.example@evil.example", "'@'"},
        {"good.example\uFF0Fevil.example", "good.example/evil.example", "'/'"},
        {"\u2100.example", "a/c.example", "'/'"},
        {"good.example\uFF1Fevil.example", "good.example?evil.example", "'?'"},
        {"good.example\uFF03evil.example", "good.example#evil.example", "'#'"},
        {"good.example\uFF3Cevil.example", "good.example\\evil.example", "'\\'"},
        {"good.example\uFF052e.evil.example", "good.example%2e.evil.example", "'%'"},
        {"good.example\uFF1A8080", "good.example:8080", "':'"},
        {"good\uFF3Bevil\uFF3D.example", "good[evil].example", "'['"},
        {"good\uFF1Cb\uFF1E.example", "good<b>.example", "'<'"},
        {"good\uFF3E\uFF5C.example", "good^|.example", "'^'"},
        {"good\u3000evil.example", "good evil.example", "U+0020"},
        // The text's own ASCII beside a character beyond it.
        {"b\u00fccher.example\\evil.example", "xn--bcher-kva.example\\evil.example", "'\\'"},
        {"b\u00fccher.example|evil", "xn--bcher-kva.example|evil", "'|'"},
        {"b\u00fccher.ex\x01mple", "xn--bcher-kva.ex\x01mple", "U+0001"},
        {"b\u00fccher.ex\x7Fmple", "xn--bcher-kva.ex\x7Fmple", "U+007F"},
    };
    for (const auto& c : refused) {
        const std::string url = "https://" + c.host + "/page";
        SCOPED_TRACE(url);
        IOSWebUtils utilities;
        const std::string log = output([&] { utilities.openURL(url); });
        EXPECT_TRUE(testsupport::Logged(log, "QPLX_LOG_ERROR",
                                        "Cannot open '" + url + "': its host '" + c.host +
                                            "': the name's ASCII form '" + c.asciiForm + "' holds " + c.forbidden +
                                            ", which no domain name may hold."));
    }
    const struct {
        const char* url;
        const char* opened;
    } opened[] = {
        {"https://b\u00fccher.example/", "https://xn--bcher-kva.example/"},
        {"https://B\u00dcCHER.example:8443/a?b#c", "https://xn--bcher-kva.example:8443/a?b#c"},
        {"https://b\u00fccher\uFF0Eexample/", "https://xn--bcher-kva.example/"},
        {"https://user\uFF20name@b\u00fccher.example/\uFF0F?q=\uFF1F",
         "https://user%EF%BC%A0name@xn--bcher-kva.example/%EF%BC%8F?q=%EF%BC%9F"},
    };
    std::vector<std::string> expected;
    for (const auto& c : opened) {
        SCOPED_TRACE(c.url);
        IOSWebUtils utilities;
        EXPECT_EQ("", output([&] { utilities.openURL(c.url); }));
        expected.push_back(c.opened);
    }
    std::vector<std::string> recorded = desktop.recorded(expected.size());
    std::sort(expected.begin(), expected.end());
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(expected, recorded);
}

// A game that asks again and again starts one opener, never waits for it, and the requests made while it runs
// are dropped with a warning each.
TEST_F(IOSWebUtilsOpenURLTest, RequestsWhileTheOpenerRunsAreDropped) {
    desktop.writeRecordingOpener(true);
    const int requests = 300;
    const std::string log = output([&] {
        for (int i = 0; i < requests; ++i) {
            webUtils.openURL("https://example.com/" + std::to_string(i));
        }
    });
    EXPECT_EQ(std::vector<std::string>{"https://example.com/0"}, desktop.recorded(1));
    size_t dropped = 0;
    for (std::string::size_type at = log.find("QPLX_LOG_WARNING"); at != std::string::npos;
         at = log.find("QPLX_LOG_WARNING", at + 1)) {
        ++dropped;
    }
    EXPECT_EQ(static_cast<size_t>(requests - 1), dropped) << log.substr(0, 2000);
    EXPECT_TRUE(testsupport::Logged(
        log, "QPLX_LOG_WARNING", "Not opening 'https://example.com/1': the URL opened before is still being opened."));
    desktop.release();
    EXPECT_EQ(std::vector<std::string>{"https://example.com/0"}, desktop.recorded(1));
}

TEST_F(IOSWebUtilsTest, OpenURLWithoutADisplayOpensNothing) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDisplay = display ? display : "";
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::string log = output([&] { webUtils.openURL("http://example.com/?q=1"); });
    EXPECT_NE(std::string::npos, log.find("Could not open 'http://example.com/?q=1': there is no display.")) << log;
    if (display) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    if (wayland) {
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    }
}

} // namespace
