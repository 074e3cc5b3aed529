// Live update as the program runs it: the launcher's live-update packages,
// whose manifest names the test host's downloader (shelltest::TestDownloader),
// which reports as SHELLTEST_LIVEUPDATE tells it.

#include <gtest/gtest.h>

#include <string>

#include "support/LauncherPackage.h"
#include "support/LogAssertions.h"

using testsupport::Logged;
using testsupport::ProgramRun;

namespace {

class LiveUpdateServiceTest : public testsupport::LauncherPackage {
protected:
    // Installs the configuration and the manifest before starting the host for ten frames, since
    // the launcher reads both from the package. The mode reaches the test downloader through the
    // environment, so one fixture package serves every outcome.
    ProgramRun runUpdate(const std::string& mode, const std::string& configuration = "liveupdate") {
        install(configuration);
        installManifest();
        return runHost(10, "SHELLTEST_LIVEUPDATE=" + mode);
    }

    static size_t count(const std::string& output, const std::string& text) {
        size_t found = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (std::string::size_type at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
            ++found;
        }
        return found;
    }
};

TEST_F(LiveUpdateServiceTest, UpToDateResourcesFinishTheUpdateOnceAndTheGameLoads) {
    const ProgramRun result = runUpdate("uptodate");
    ASSERT_EQ(0, result.status) << result.output;
    // The check happens once and no fetch follows, so the update has to end on the downloader's
    // first answer alone.
    EXPECT_EQ(1u, count(result.output, "shelltest: downloader check")) << result.output;
    EXPECT_EQ(0u, count(result.output, "downloader fetch"));
    // The dialog was never shown, so hiding it shows nothing either.
    EXPECT_EQ(0u, count(result.output, "Progress dialog shown"));
    EXPECT_EQ(0u, count(result.output, "Progress dialog hidden")) << result.output;
    EXPECT_EQ(1u, count(result.output, "shelltest: loadFromPath 0 game")) << result.output;
}

// The walk's end and the resource manager's own end notice once both finished the update: the game loaded twice.
TEST_F(LiveUpdateServiceTest, ThreeResourcesAreFetchedInTurnAndTheGameLoadsOnce) {
    const ProgramRun result = runUpdate("all");
    ASSERT_EQ(0, result.status) << result.output;
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_INFO", "Progress dialog shown: Checking for updates..."));
    const std::string::size_type a = at(result, "downloader fetch a remote yes in storage 1");
    const std::string::size_type b = at(result, "downloader fetch b remote yes in storage 1");
    const std::string::size_type c = at(result, "downloader fetch c remote yes in storage 1");
    // Testing c alone is enough. npos is the largest value, so a missing a fails a < b, and a
    // missing b fails b < c once c is known to be a real position.
    ASSERT_NE(std::string::npos, c) << result.output;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(1u, count(result.output, "Progress dialog hidden: ")) << result.output;
    EXPECT_EQ(1u, count(result.output, "shelltest: loadFromPath 0 game")) << result.output;
    EXPECT_LT(c, at(result, "loadFromPath 0 game at tick 0"));
}

TEST_F(LiveUpdateServiceTest, AFailingResourceStopsTheUpdateOnAnErrorBoxAndTheGameNeverLoads) {
    const ProgramRun result = runUpdate("fail2");
    ASSERT_EQ(0, result.status) << result.output;
    // The second resource is asked for and then fails; the third must not be requested after it.
    // The exit status above is still 0, because the failure ends in a message box and not in a
    // failed start.
    EXPECT_NE(std::string::npos, at(result, "downloader fetch b remote yes in storage 1"));
    EXPECT_EQ(0u, count(result.output, "downloader fetch c"));
    EXPECT_EQ(1u, count(result.output, "Progress dialog hidden: ")) << result.output;
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_INFO",
                       "Message box 'LiveUpdate error': This update is mandatory. Check your Internet connection and "
                       "restart the application. Error:Error updating resource: b [Yes]"));
    // The bare method name is counted here, without storage kind or path, so a load of any kind
    // would fail the test.
    EXPECT_EQ(0u, count(result.output, "loadFromPath")) << result.output;
}

// Each repeated or stray notice once moved the walk on, past the list's end.
TEST_F(LiveUpdateServiceTest, RepeatedAndStrayNoticesAreLoggedAndIgnored) {
    for (const std::string mode : {"repeat", "strays"}) {
        // Both modes run in the same package folder and runUpdate installs its files anew each
        // time, so those of the pass before are removed first. On the first pass there is nothing
        // to remove, which boost's remove accepts.
        boost::filesystem::remove(package + "/QPLXApplicationFrameworkConfiguration.cf");
        boost::filesystem::remove(package + "/ResourcesConfig.cf");
        const ProgramRun result = runUpdate(mode);
        ASSERT_EQ(0, result.status) << mode << "\n" << result.output;
        // Three fetches in total, as in an undisturbed run: an extra notice must neither repeat a
        // fetch nor skip one.
        EXPECT_EQ(3u, count(result.output, "shelltest: downloader fetch")) << mode << "\n" << result.output;
        EXPECT_EQ(1u, count(result.output, "shelltest: loadFromPath 0 game")) << mode << "\n" << result.output;
        EXPECT_NE(std::string::npos, result.output.find("is not the one the update waits for")) << mode;
    }
}

TEST_F(LiveUpdateServiceTest, AFoldersEntriesBecomeRemoteResourcesInTemporaryStorage) {
    // The nested folder is made before runUpdate, so it is already in the package when the host
    // starts and lists it. create_directories makes the missing parents as well.
    boost::filesystem::create_directories(package + "/game/img");
    writeFile(package + "/game/img/b.png", "not looked at");
    const ProgramRun result = runUpdate("all", "liveupdate-folder");
    ASSERT_EQ(0, result.status) << result.output;
    // The expected names are the path with each slash turned into one underscore and the dot into
    // two: game/img/b.png becomes game_img_b__png. The folder game/img is an entry of its own, and
    // the picture inside it shows that the listing goes below the first level.
    for (const std::string entry : {"game_index__html", "game_img", "game_img_b__png"}) {
        EXPECT_NE(std::string::npos, at(result, "downloader fetch " + entry + " remote yes in storage 3"))
            << entry << "\n" << result.output;
    }
    EXPECT_EQ(1u, count(result.output, "shelltest: loadFromPath 0 game")) << result.output;
}

// Without a manifest the resource manager's own downloader answers: nothing remote, announced and ended at once.
TEST_F(LiveUpdateServiceTest, AnEmptyAnnouncementEndsTheUpdateOnceWithTheBuiltInDownloader) {
    // Calls install directly, because runUpdate would also add the manifest that names the test
    // downloader. No mode is passed either, as nothing here would read it.
    install("liveupdate");
    const ProgramRun result = runHost(10);
    ASSERT_EQ(0, result.status) << result.output;
    // No notice of the test downloader at all proves that the built-in one answered.
    EXPECT_EQ(0u, count(result.output, "shelltest: downloader"));
    EXPECT_TRUE(Logged(result.output, "QPLX_LOG_INFO", "Progress dialog shown: Checking for updates..."));
    EXPECT_EQ(1u, count(result.output, "Progress dialog hidden: ")) << result.output;
    EXPECT_EQ(1u, count(result.output, "shelltest: loadFromPath 0 game")) << result.output;
}

TEST_F(LiveUpdateServiceTest, ABackgroundWithoutALandscapePictureStopsTheStartNamingIt) {
    // Unlike a failed download, a mistake in the configuration ends the program with a non-zero
    // status, and the text must name the missing key.
    const ProgramRun result = runUpdate("all", "liveupdate-background");
    EXPECT_NE(0, result.status) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("The given key landscape not found in the background dictionary."))
        << result.output;
}

} // namespace
