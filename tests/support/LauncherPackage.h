#ifndef TESTS_SUPPORT_LAUNCHERPACKAGE_H
#define TESTS_SUPPORT_LAUNCHERPACKAGE_H

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/BuildPaths.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "support/StorageRoots.h"

namespace testsupport {

/*!
 An application package in a folder of its own, run by the test host
 (PEVRIXJS_TEST_HOST) headless: the game in package/game/, a configuration
 from the launcher fixtures (PEVRIXJS_LAUNCHER_FIXTURES, enciphered by the
 build), and the program's data and temporary files in the test's folder.
*/
class LauncherPackage : public ::testing::Test {
protected:
    LauncherPackage() : package(folder.path + "/package"), temporary(folder.path + "/tmp") {
        boost::filesystem::create_directories(package + "/game");
        boost::filesystem::create_directories(temporary);
        writeFile(package + "/game/index.html", "<html><body></body></html>");
    }

    /*! Installs the fixture configuration name (its file name without ".plist"). */
    void install(const std::string& name) const {
        boost::filesystem::copy_file(std::string(PEVRIXJS_LAUNCHER_FIXTURES) + "/" + name + ".cf",
                                     package + "/QPLXApplicationFrameworkConfiguration.cf");
    }

    /*! Installs the resource manifest of the live-update packages. */
    void installManifest() const {
        boost::filesystem::copy_file(std::string(PEVRIXJS_LAUNCHER_FIXTURES) + "/ResourcesConfig.cf",
                                     package + "/ResourcesConfig.cf");
    }

    /*!
     Runs the host headless for frames frames at 60 a second on a screen of
     size, with environment settings ("NAME=value ..."); without one, no
     telemetry endpoint. A run that hangs is ended by the time-out (status 124).
    */
    ProgramRun runHost(unsigned frames, const std::string& environment = "", const std::string& options = "",
                       const std::string& size = "320x240") const {
        return runProgram("timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u PEVRIXJS_REPORT_URL XDG_DATA_HOME='" +
                          folder.path + "/data' TMPDIR='" + temporary + "' " + environment + " " + PEVRIXJS_TEST_HOST +
                          " --headless --size " + size + " --frames " + std::to_string(frames) + " " + options +
                          " '" + package + "'");
    }

    /*! The folder of the package's temporary storage. */
    std::string temporaryStorage() const { return temporaryStorageOf(temporary, package); }

    /*! Where a test service's notice stands in the output; npos when it is not there. */
    static std::string::size_type at(const ProgramRun& result, const std::string& notice) {
        return result.output.find("shelltest: " + notice + "\n");
    }

    static void writeFile(const std::string& path, const std::string& bytes) { writeFileBytes(path, bytes); }

    static std::string readFile(const std::string& path) { return readFileBytes(path); }

    TemporaryFolder folder;
    const std::string package;
    const std::string temporary;
};

} // namespace testsupport

#endif
