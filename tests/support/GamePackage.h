#ifndef TESTS_SUPPORT_GAMEPACKAGE_H
#define TESTS_SUPPORT_GAMEPACKAGE_H

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "support/StorageRoots.h"

namespace testsupport {

/*!
 A game package in a folder of its own: the launcher, the engine script
 service and the web-view script service ("WebViewService") in the shape
 every game has, the game's files, and the program's
 data and temporary files beside it. The configuration is written as a
 property list and enciphered with the cipher tool (PEVRIXJS_CIPHER_TOOL);
 packages kept as fixtures (PEVRIXJS_SERVICE_FIXTURES/<name>) are copied in.
 Runs the program (PEVRIXJS_PROGRAM) or the test host (PEVRIXJS_TEST_HOST)
 headless.
*/
class GamePackage : public ::testing::Test {
public:
    /*! What a package's configuration holds beside the launcher and the script service. */
    struct Configuration {
        /*! The launcher's "folder". */
        std::string folder = "game";
        /*! Entries of the script service's "data" dictionary, as property-list XML. */
        std::string scriptData;
        /*! Entries of the script service's "dependencies" dictionary (its extensions), as property-list XML. */
        std::string scriptDependencies;
        /*! Entries of the launcher's "data" dictionary, as property-list XML. */
        std::string launcherData;
        /*! Further services (key and dict elements), as property-list XML. */
        std::string services;
        /*! The least level written to the log. */
        int logMinimumLevel = 1;
        /*! Entries of the web-view script service's "dependencies" dictionary (its extensions), as property-list XML. */
        std::string webViewDependencies;
    };

protected:
    GamePackage() : package(folder.path + "/package"), temporary(folder.path + "/tmp") {
        boost::filesystem::create_directories(package);
        boost::filesystem::create_directories(temporary);
    }

    /*! Writes and enciphers the usual configuration. */
    void configure() const { configure(Configuration()); }

    /*! Writes and enciphers the package's configuration. */
    void configure(const Configuration& configuration) const {
        const std::string plist = folder.path + "/configuration.plist";
        writeFile(plist, configurationText(configuration));
        const ProgramRun result = runProgram(std::string(PEVRIXJS_CIPHER_TOOL) + " encipher '" + plist + "' '" +
                                             package + "/QPLXApplicationFrameworkConfiguration.cf'");
        ASSERT_EQ(0, result.status) << result.output;
    }

    /*! Copies the fixture package name (its files, the configuration aside) into the package. */
    void copyFixture(const std::string& name) const {
        copyTree(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name, package);
    }

    /*! Writes bytes to the package's file path (its folders made as needed). */
    void writeGameFile(const std::string& path, const std::string& bytes) const {
        boost::filesystem::create_directories(boost::filesystem::path(package + "/" + path).parent_path());
        writeFile(package + "/" + path, bytes);
    }

    /*!
     Runs program (PEVRIXJS_PROGRAM or PEVRIXJS_TEST_HOST) headless for frames
     frames at 60 a second with options and environment settings ("NAME=value
     ..."). A run that hangs ends by the time-out (status 124).
    */
    ProgramRun run(const std::string& program, unsigned frames, const std::string& options = "",
                   const std::string& environment = "", const std::string& size = "320x240") const {
        return runProgram("timeout 120 " + commandLine(program, frames, options, environment, size));
    }

    /*! The shell command that run runs, without its time-out: the program is the command's last process. */
    std::string commandLine(const std::string& program, unsigned frames, const std::string& options = "",
                            const std::string& environment = "", const std::string& size = "320x240") const {
        return commandLineFor(package, program, frames, options, environment, size);
    }

    /*! The shell command that runs program on the package in packageFolder, with this package's storage homes. */
    std::string commandLineFor(const std::string& packageFolder, const std::string& program, unsigned frames,
                               const std::string& options = "", const std::string& environment = "",
                               const std::string& size = "320x240") const {
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u PEVRIXJS_REPORT_URL XDG_DATA_HOME='" + folder.path +
               "/data' TMPDIR='" + temporary + "' " + environment + " " + program + " --headless --size " + size +
               " --frames " + std::to_string(frames) + " " + options + " '" + packageFolder + "'";
    }

    /*! The package's data folder (its internal and external storage), as the program names it. */
    std::string dataStorage() const { return dataStorageOf(folder.path + "/data", package); }

    /*! The package's temporary folder (its temporary storage), as the program names it. */
    std::string temporaryStorage() const { return temporaryStorageOf(temporary, package); }

    /*! The lines the script host logged (module "JS"), each as its level and message: "INFO hello". */
    static std::vector<std::string> scriptTranscript(const std::string& output) {
        static const std::regex line("QPLX_LOG_([A-Z]+): \\[JS\\] Invoked in .*? line [0-9]+: (.*)");
        std::vector<std::string> lines;
        std::istringstream text(output);
        for (std::string each; std::getline(text, each);) {
            std::smatch match;
            if (std::regex_match(each, match, line)) {
                lines.push_back(match[1].str() + " " + match[2].str());
            }
        }
        return lines;
    }

    /*! Expects the script transcript of output to be the golden PEVRIXJS_SERVICE_FIXTURES/<name>.transcript. */
    static void expectGoldenTranscript(const std::string& name, const std::string& output) {
        std::ifstream golden(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + ".transcript");
        ASSERT_TRUE(golden.good()) << "no golden transcript " << name;
        std::vector<std::string> expected;
        for (std::string line; std::getline(golden, line);) {
            expected.push_back(line);
        }
        const std::vector<std::string> made = scriptTranscript(output);
        std::string shown;
        for (const std::string& line : made) {
            shown += line + "\n";
        }
        EXPECT_EQ(expected, made) << name << " made:\n" << shown;
    }

    static bool contains(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static void writeFile(const std::string& path, const std::string& bytes) { writeFileBytes(path, bytes); }

    static std::string readFile(const std::string& path) { return readFileBytes(path); }

    TemporaryFolder folder;
    const std::string package;
    const std::string temporary;

private:
    static void copyTree(const boost::filesystem::path& from, const boost::filesystem::path& to) {
        boost::filesystem::create_directories(to);
        for (const boost::filesystem::directory_entry& entry : boost::filesystem::directory_iterator(from)) {
            const boost::filesystem::path target = to / entry.path().filename();
            if (boost::filesystem::is_directory(entry.path())) {
                copyTree(entry.path(), target);
            } else {
                boost::filesystem::copy_file(entry.path(), target, boost::filesystem::copy_option::overwrite_if_exists);
            }
        }
    }

    static std::string xmlEscaped(const std::string& text) {
        std::string escaped;
        for (const char c : text) {
            escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
        }
        return escaped;
    }

    static std::string configurationText(const Configuration& configuration) {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>ApplicationContext</key>
  <dict>
    <key>applicationDecisionMakerServiceName</key><string>GameService</string>
    <key>logMinimumLevel</key><integer>)" +
               std::to_string(configuration.logMinimumLevel) + R"(</integer>
    <key>Modules</key>
    <dict>
      <key>Game</key>
      <dict>
        <key>Services</key>
        <dict>
          <key>JSService</key>
          <dict>
            <key>serviceClassName</key><string>com::tessarine::service::js::JavaScriptServiceJSCore</string>
            <key>mandatory</key><true/>
            <key>ServiceContext</key><dict><key>data</key><dict>)" +
               configuration.scriptData + R"(</dict></dict>)" +
               (configuration.scriptDependencies.empty()
                    ? std::string()
                    : "<key>dependencies</key><dict>" + configuration.scriptDependencies + "</dict>") +
               R"(
          </dict>
          <key>GameService</key>
          <dict>
            <key>serviceClassName</key><string>com::tessarine::service::pevrixjsapplauncher::GameService</string>
            <key>mandatory</key><true/>
            <key>ServiceContext</key>
            <dict>
              <key>data</key>
              <dict>
                <key>supportedOrientations</key><array><string>landscapeLeft</string></array>
                <key>compilationCode</key><string>service-test</string>
                <key>folder</key><string>)" +
               xmlEscaped(configuration.folder) + R"(</string>)" + configuration.launcherData + R"(
              </dict>
            </dict>
            <key>dependencies</key>
            <dict>
              <key>JSService</key><dict><key>attributeName</key><string>jsService</string></dict>
              <key>com::tessarine::service::js::JavaScriptServiceWebView</key>
              <dict><key>attributeName</key><string>webviewService</string></dict>
            </dict>
          </dict>
          <key>WebViewService</key>
          <dict>
            <key>serviceClassName</key><string>com::tessarine::service::js::JavaScriptServiceWebView</string>
            <key>mandatory</key><true/>)" +
               (configuration.webViewDependencies.empty()
                    ? std::string()
                    : "<key>dependencies</key><dict>" + configuration.webViewDependencies + "</dict>") +
               R"(
          </dict>)" +
               configuration.services + R"(
        </dict>
      </dict>
    </dict>
  </dict>
</dict>
</plist>
)";
    }
};

} // namespace testsupport

#endif
