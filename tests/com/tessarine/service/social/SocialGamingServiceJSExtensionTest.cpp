// The social extensions in the test host, on its fake social services: every
// command and event, the argument errors and the extensions that have no
// fitting service, against the golden transcript of the fixture game.

#include <gtest/gtest.h>

#include <string>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"
#include "support/SocialPackages.h"

namespace {

using testsupport::GamePackage;
using testsupport::ProgramRun;
using testsupport::SocialPackages;

class SocialGamingServiceJSExtensionTest : public GamePackage {};

TEST_F(SocialGamingServiceJSExtensionTest, EveryCommandReachesItsServiceAndEveryOutcomeItsEvent) {
    const std::string extension = "com::tessarine::service::social::SocialServiceJSExtension";
    const std::string gamingExtension = "com::tessarine::service::social::SocialGamingServiceJSExtension";
    copyFixture("social-commands");
    // The logging helpers are shared between the social fixtures, so they are written into the
    // game folder after the fixture is copied.
    writeGameFile("game/extension-log.js", readFile(SocialPackages::logHelpersPath()));
    Configuration configuration;
    // Two fake services and four extensions. SocialExt and GamingExt get the service they fit,
    // PlainGamingExt is a gaming extension given only the plain social service, and UnwiredExt
    // gets none. The last two bring out the answers of an extension without a fitting service.
    configuration.services =
        SocialPackages::service("Social", "shelltest::FakeSocialService") +
        SocialPackages::service("Gaming", "shelltest::FakeSocialGamingService") +
        SocialPackages::service("SocialExt", extension, SocialPackages::text("extensionName", "SOCIAL"),
                                SocialPackages::dependency("Social", "service")) +
        SocialPackages::service("GamingExt", gamingExtension, SocialPackages::text("extensionName", "GAMING"),
                                SocialPackages::dependency("Gaming", "service")) +
        SocialPackages::service("PlainGamingExt", gamingExtension,
                                SocialPackages::text("extensionName", "PLAIN_GAMING"),
                                SocialPackages::dependency("Social", "service")) +
        SocialPackages::service("UnwiredExt", extension, SocialPackages::text("extensionName", "UNWIRED"));
    // All four extensions are handed to the script service under the same key, so that the game
    // can reach each by its extensionName, including the two that lack a fitting service.
    configuration.scriptDependencies = SocialPackages::dependency("SocialExt", "extension") +
                                       SocialPackages::dependency("GamingExt", "extension") +
                                       SocialPackages::dependency("PlainGamingExt", "extension") +
                                       SocialPackages::dependency("UnwiredExt", "extension");
    configure(configuration);
    const ProgramRun result = run(PEVRIXJS_TEST_HOST, 40);
    // Checked before the transcript, so a host that failed shows its whole output and not a long
    // difference.
    ASSERT_EQ(0, result.status) << result.output;
    expectGoldenTranscript("social-commands", result.output);
}

TEST_F(SocialGamingServiceJSExtensionTest, AConfigurationWithoutTheNameOrWithAnotherKeyIsRefused) {
    const std::string extension = "com::tessarine::service::social::SocialServiceJSExtension";
    // One case leaves out the required key and the other adds an unknown one beside it. The last
    // member is the key that the output must mention.
    const struct {
        const char* what;
        std::string data;
        const char* logged;
    } cases[] = {
        {"no extensionName", "", "extensionName"},
        {"another key", SocialPackages::text("extensionName", "S") + SocialPackages::text("other", "x"), "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No fixture is copied here, so the folder and its page are made by hand.
        // create_directories accepts the folder that the first case leaves for the second.
        boost::filesystem::create_directories(package + "/game");
        writeGameFile("game/index.html", "<html><body><script>console.log(typeof ext.S);</script></body></html>");
        Configuration configuration;
        // No script dependency is set, so the extension must be refused for its own data, whether
        // or not a game uses it.
        configuration.services = SocialPackages::service("SocialExt", extension, c.data);
        configure(configuration);
        const ProgramRun result = run(PEVRIXJS_TEST_HOST, 5);
        EXPECT_NE(0, result.status) << result.output;
        EXPECT_NE(std::string::npos, result.output.find(c.logged)) << result.output;
    }
}

} // namespace
