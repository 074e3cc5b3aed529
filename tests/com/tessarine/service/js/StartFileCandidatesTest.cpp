/*
 * Checks how a start file is picked from a folder's names, a URL or a file path, and which names
 * the two listing patterns accept. Each choice comes back as four strings, of which the ones left
 * empty were not found, and expectChosen compares all four, so a name landing in the wrong field
 * fails as well.
 */
#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <string>
#include <vector>

#include "com/tessarine/service/js/StartFileCandidates.h"

namespace {

using com::tessarine::service::js::StartFileCandidates;

// Rows fill this by position, and all four are strings, so a changed field order would still
// compile.
struct Chosen {
    std::string page, webViewPage, indexPage, script;
};

void expectChosen(const Chosen& expected, const StartFileCandidates& start, const std::string& what) {
    EXPECT_EQ(expected.page, start.page) << what;
    EXPECT_EQ(expected.webViewPage, start.webViewPage) << what;
    EXPECT_EQ(expected.indexPage, start.indexPage) << what;
    EXPECT_EQ(expected.script, start.script) << what;
}

TEST(StartFileCandidatesTest, AFolderOffersItsPagesByNameInAnyCaseTheFirstOfEachWinning) {
    // The second row loses its .cdf suffix in the answer. No list may be empty, since
    // names.front() labels the failures.
    const struct {
        std::vector<std::string> names;
        Chosen chosen;
    } cases[] = {
        {{"Index.HTML"}, {"", "", "Index.HTML", ""}},
        {{"index.html.cdf"}, {"", "", "index.html", ""}},
        {{"index.html", "pevrixjs.html"}, {"pevrixjs.html", "", "index.html", ""}},
        {{"webview.html", "index.html"}, {"", "webview.html", "index.html", ""}},
        {{"INDEX.html", "index.html"}, {"", "", "INDEX.html", ""}},
        {{"other.html", ".cdf"}, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        expectChosen(c.chosen, StartFileCandidates::forDirectoryEntries(c.names), c.names.front());
    }
}

TEST(StartFileCandidatesTest, AURLIsAScriptOnlyWhenItsPathEndsInJs) {
    expectChosen({"", "", "", "http://h/game.JS"}, StartFileCandidates::forURL("http://h/game.JS"), "js");
    expectChosen({"http://h/games/", "", "", ""}, StartFileCandidates::forURL("http://h/games/"), "slash");
    // Without a .js ending the URL is taken as a page, whereas forFile answers four empty strings
    // for notes.txt.
    expectChosen({"http://h/start.php", "", "", ""}, StartFileCandidates::forURL("http://h/start.php"), "php");
}

TEST(StartFileCandidatesTest, AFileIsChosenByItsExtensionAndNamedWithoutItsFolder) {
    expectChosen({"Start.Html", "", "", ""}, StartFileCandidates::forFile("games/x/Start.Html"), "html");
    expectChosen({"", "", "", "run.js"}, StartFileCandidates::forFile("games/x/run.js"), "js");
    expectChosen({"", "", "", ""}, StartFileCandidates::forFile("games/x/notes.txt"), "txt");
}

TEST(StartFileCandidatesTest, TheListingPatternsMatchWholeNamesInAnyCase) {
    const boost::regex html(StartFileCandidates::HTML_PATTERN);
    const boost::regex script(StartFileCandidates::SCRIPT_PATTERN);
    EXPECT_TRUE(boost::regex_match("Index.HTML", html));
    EXPECT_TRUE(boost::regex_match("index.html.cdf", html));
    // regex_match must consume the whole name, so .bak after the extension fails, as does the "on"
    // left over in a.json below.
    EXPECT_FALSE(boost::regex_match("index.html.bak", html));
    EXPECT_FALSE(boost::regex_match(".html", html));
    EXPECT_TRUE(boost::regex_match("A.JS", script));
    EXPECT_TRUE(boost::regex_match("a.js.cdf", script));
    EXPECT_FALSE(boost::regex_match("a.json", script));
}

} // namespace
