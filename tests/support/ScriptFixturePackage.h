#ifndef TESTS_SUPPORT_SCRIPTFIXTUREPACKAGE_H
#define TESTS_SUPPORT_SCRIPTFIXTUREPACKAGE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"

namespace testsupport {

/*!
 A game package built from a package fixture and the script fixtures it shares
 with the script tests (PEVRIXJS_SCRIPT_FIXTURES): their scripts are copied
 into the game folder and their golden transcripts are compared with what the
 game wrote to the console.
*/
class ScriptFixturePackage : public GamePackage {
protected:
    /*!
     The usual configuration with the test host's probe extension (ext.QPLX_TEST_PROBE, tests/shell) and its
     prompter, which lets DEBUG lines through on SHELLTEST_DEBUG_LOG=1.
    */
    static Configuration withProbe() {
        Configuration configuration;
        configuration.services = R"(
          <key>Prompter</key>
          <dict><key>serviceClassName</key><string>shelltest::Prompter</string><key>mandatory</key><true/></dict>
          <key>Probe</key>
          <dict><key>serviceClassName</key><string>shelltest::ScriptProbe</string><key>mandatory</key><true/></dict>)";
        configuration.scriptDependencies =
            "<key>Probe</key><dict><key>attributeName</key><string>extension</string></dict>";
        return configuration;
    }

    /*! Frames enough for any game that ends its run itself (the probe's endRun) once done. */
    static const unsigned UNTIL_THE_GAME_ENDS = 1000000;

    /*! Copies the script fixtures named into the package's game folder. */
    void copyScriptFixtures(const std::vector<std::string>& names) const {
        boost::filesystem::create_directories(package + "/game");
        for (const std::string& name : names) {
            boost::filesystem::copy_file(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name, package + "/game/" + name,
                                         boost::filesystem::copy_option::overwrite_if_exists);
        }
    }

    /*! The lines of a golden transcript: PEVRIXJS_SCRIPT_FIXTURES/<name>.transcript, or a package fixture's. */
    static std::vector<std::string> scriptGolden(const std::string& name) {
        return fileLines(std::string(PEVRIXJS_SCRIPT_FIXTURES) + "/" + name + ".transcript");
    }
    static std::vector<std::string> packageGolden(const std::string& name) {
        return fileLines(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + ".transcript");
    }

    /*! What the game wrote with console.log, in order, each line without its level. */
    static std::vector<std::string> consoleLines(const std::string& output) {
        std::vector<std::string> lines;
        for (const std::string& line : scriptTranscript(output)) {
            if (line.compare(0, 5, "INFO ") == 0) {
                lines.push_back(line.substr(5));
            }
        }
        return lines;
    }

    /*! The lines that begin with prefix, or (without) those that do not. */
    static std::vector<std::string> linesWith(const std::vector<std::string>& lines, const std::string& prefix,
                                              bool with = true) {
        std::vector<std::string> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const std::string& line) { return (line.compare(0, prefix.size(), prefix) == 0) == with; });
        return found;
    }

    /*! Expects made to be expected, showing the whole of made, ready to review and paste, when not. */
    static void expectLines(const std::vector<std::string>& expected, const std::vector<std::string>& made,
                            const std::string& output) {
        std::string shown;
        for (const std::string& line : made) {
            shown += line + "\n";
        }
        EXPECT_EQ(expected, made) << "made:\n" << shown << "\nthe run:\n" << output;
    }

    /*! Whether output has a line of that level (QPLX_LOG_<level>) holding text. */
    static bool logged(const std::string& output, const std::string& level, const std::string& text) {
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
            const size_t start = output.rfind("QPLX_LOG_", at);
            if (start != std::string::npos &&
                output.compare(start, 9 + level.size() + 1, "QPLX_LOG_" + level + ":") == 0) {
                return true;
            }
        }
        return false;
    }

private:
    static std::vector<std::string> fileLines(const std::string& path) {
        std::ifstream file(path);
        EXPECT_TRUE(file.good()) << "no file " << path;
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

} // namespace testsupport

#endif
