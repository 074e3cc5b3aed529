/*
 * Checks what a page's location object tells scripts, and what the static
 * JSLocation::getHostAndPort() returns. The page's address is held by the WebKitContext singleton,
 * so a test that needs one builds a PageAddress first and the ScriptTestHost after it; the host is
 * then destroyed while the address still stands.
 */
#include "com/tessarine/service/js/core/JSLocation.h"

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/service/js/WebKitContext.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::WebKitContext;
using com::tessarine::service::js::core::JSLocation;

namespace {

// The page comes from base and location for the test's life, and locally again afterwards.
class PageAddress {
public:
    PageAddress(const std::string& base, const std::string& location) {
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, base);
        WebKitContext::getInstance()->setLocationURL(location);
    }
    // The singleton outlives the test, so an address left behind would reach the tests that
    // follow.
    ~PageAddress() {
        WebKitContext::getInstance()->setBaseLocation(FileSystem::APP_STORAGE, "");
        WebKitContext::getInstance()->setLocationURL("");
    }
};

TEST(JSLocationTest, ALocalPageShowsThePseudoHostAndTheSettersOnlyStoreTheirTexts) {
    PageAddress page("games/x", "");
    testsupport::ScriptTestHost host;
    host.beginLogCapture();
    host.evaluateFixture("location.js");
    testsupport::ExpectGoldenTranscript("location",
                                        testsupport::ScriptTestHost::consoleTranscript(host.endLogCapture()));
}

TEST(JSLocationTest, APageFromAURLShowsItsOrigin) {
    const struct {
        const char* base;
        const char* location;
        const char* expected; // host, hostname, port, href, then port after hostname = "plain"
    } cases[] = {
        {"http://h:8080/games/x/index.html", "http://h:8080/games/x/index.html",
         "h:8080 h 8080 http://h:8080/games/x/index.html 8080"},
        {"http://h/games/index.html", "http://h/games/index.html", "h h 80 http://h/games/index.html 80"},
        {"https://h:1", "", "h:1 h 1  1"},
    };
    for (const auto& test : cases) {
        PageAddress page(test.base, test.location);
        testsupport::ScriptTestHost host;
        // The four values are collected before hostname is assigned, so the fifth shows whether
        // that assignment disturbed the port.
        EXPECT_EQ(test.expected,
                  host.text(host.evaluate("var seen = [location.host, location.hostname, location.port, "
                                          "location.href]; location.hostname = 'plain'; "
                                          "seen.concat(location.port).join(' ')")))
            << test.base;
    }
}

TEST(JSLocationTest, TheHostAndPortOfConnectionsAreTheOverridesAsTheyStand) {
    testsupport::ScriptTestHost host;
    // Nothing is overridden yet, so just the separator between two empty texts remains.
    EXPECT_EQ(":", JSLocation::getHostAndPort());
    host.evaluate("location.host = 'h'; location.port = 1;");
    EXPECT_EQ("h:1", JSLocation::getHostAndPort());
    // A new Location object starts again from the page.
    WebKitContext::getInstance()->resetGlobalContext();
    EXPECT_EQ(":", JSLocation::getHostAndPort());
}

} // namespace
