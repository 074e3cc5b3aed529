#ifndef TESTS_SUPPORT_FAKEDESKTOPOPENER_H
#define TESTS_SUPPORT_FAKEDESKTOPOPENER_H

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/*!
 A desktop for the URL opener's tests, while it lives: a display, and a PATH
 that holds only a folder of its own, where a fake xdg-open may be put. The
 environment and the folder are restored and removed by the destructor.
 The fake openers' scripts call other programs by their full paths.
*/
class FakeDesktopOpener {
public:
    FakeDesktopOpener() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PATH"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        char pattern[] = "/tmp/pevrixjs-opener-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            folder = pattern;
        }
        setenv("DISPLAY", ":99", 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("PATH", folder.c_str(), 1);
    }

    ~FakeDesktopOpener() {
        release();
        for (const Saved& variable : saved) {
            if (variable.set) {
                setenv(variable.name, variable.value.c_str(), 1);
            } else {
                unsetenv(variable.name);
            }
        }
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

    /*! Puts script, as it is, as xdg-open. */
    void writeOpener(const std::string& script) {
        const std::string path = folder + "/xdg-open";
        std::ofstream(path) << script;
        chmod(path.c_str(), 0755);
    }

    /*!
     An opener that adds its argument as a line to the record; with
     untilReleased, it then runs on until release, or the end of this
     desktop (at most a minute).
    */
    void writeRecordingOpener(bool untilReleased = false) {
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + folder + "/record'\n";
        if (untilReleased) {
            std::ofstream(folder + "/hold") << "\n";
            script += "i=0\nwhile [ -e '" + folder + "/hold' ] && [ $i -lt 1200 ]; do /bin/sleep 0.05; "
                      "i=$((i+1)); done\n";
        }
        writeOpener(script);
    }

    /*! Lets the openers that wait for it end. */
    void release() { unlink((folder + "/hold").c_str()); }

    /*! The record's lines once it has count of them (waiting at most 20 s for the openers, which run on their own). */
    std::vector<std::string> recorded(size_t count) const {
        std::vector<std::string> lines;
        for (int attempt = 0; attempt < 2000; ++attempt) {
            lines.clear();
            std::ifstream record(folder + "/record");
            for (std::string line; std::getline(record, line);) {
                lines.push_back(line);
            }
            if (lines.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    std::string folder;

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved;
};

} // namespace testsupport

#endif
