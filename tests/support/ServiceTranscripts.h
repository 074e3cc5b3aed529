#ifndef TESTS_SUPPORT_SERVICETRANSCRIPTS_H
#define TESTS_SUPPORT_SERVICETRANSCRIPTS_H

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/BuildPaths.h"
#include "support/GamePackage.h"

namespace testsupport {

/*!
 A game package whose run is read as a transcript: the lines of the scripts
 (module "JS"), the dialogs ("GUI") and the web views ("WebView") above
 DEBUG, the simulation file's warnings and the test services' notices
 ("shelltest: ...") but the launcher's decisions and the memory warnings, with
 every storage folder named by its kind instead of its place on this machine. Golden transcripts
 are PEVRIXJS_SERVICE_FIXTURES/<name>.transcript.
*/
class ServiceTranscriptPackage : public GamePackage {
protected:
    std::vector<std::string> transcriptOf(const std::string& output) const {
        static const std::regex logLine("QPLX_LOG_([A-Z]+): \\[([A-Za-z]+)\\] Invoked in .*? line [0-9]+: (.*)");
        // Where an exception was thrown changes from build to build.
        static const std::regex thrownAt(" at [^ ].*\\)( const)?:[0-9]+$");
        std::vector<std::string> lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);) {
            std::smatch match;
            if (line.compare(0, 11, "shelltest: ") == 0) {
                if (line.compare(11, 8, "decision") != 0) {
                    lines.push_back(line);
                }
            } else if (std::regex_match(line, match, logLine) && match[1] != "DEBUG") {
                const std::string module = match[2];
                const std::string message = std::regex_replace(match[3].str(), thrownAt, "");
                // A memory warning the machine's own pressure raised in a window tells of the machine the
                // tests run on (another test filling its small control group stalls everyone), not of the game.
                if (module == "JS" && message == "Received memory warning") {
                    continue;
                }
                if (module == "JS" || module == "GUI" || module == "WebView" ||
                    message.find(".simulate line ") != std::string::npos) {
                    lines.push_back(std::string(match[1]) + " [" + module + "] " + message);
                }
            }
        }
        const std::string fixtures = PEVRIXJS_SERVICE_FIXTURES;
        for (std::string& line : lines) {
            replaceAll(line, temporaryStorage(), "TEMPORARY_STORAGE");
            replaceAll(line, dataStorage(), "INTERNAL_STORAGE");
            replaceAll(line, package, "APP_STORAGE");
            replaceAll(line, fixtures + "/", "");
        }
        return lines;
    }

    void expectGolden(const std::string& name, const std::string& output) const {
        std::ifstream golden(std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + ".transcript");
        ASSERT_TRUE(golden.good()) << "no golden transcript " << name;
        std::vector<std::string> expected;
        for (std::string line; std::getline(golden, line);) {
            expected.push_back(line);
        }
        const std::vector<std::string> made = transcriptOf(output);
        std::string shown;
        for (const std::string& line : made) {
            shown += line + "\n";
        }
        EXPECT_EQ(expected, made) << name << " made:\n" << shown;
    }

    std::string simulation(const std::string& name) const {
        return "--simulate '" + std::string(PEVRIXJS_SERVICE_FIXTURES) + "/" + name + "'";
    }

private:
    static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
        for (std::string::size_type at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
};

} // namespace testsupport

#endif
