#ifndef TESTS_SUPPORT_REPORTRECORDER_H
#define TESTS_SUPPORT_REPORTRECORDER_H

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/StorageRoots.h"

namespace testsupport {

/*!
 The loopback server recording every request it receives, as a telemetry
 endpoint: endpointSetting() is the environment setting that sends a run's
 reports there. A run that reports should last a few seconds of frames: a
 request still on its way when the program ends is abandoned.
*/
class ReportRecorder {
public:
    ReportRecorder() : file(folder.path + "/requests.txt") {
        const ScopedEnvironmentVariable recording("LOOPBACK_RECORD", file.c_str());
        server.reset(new LoopbackServer());
    }

    bool isRunning() const { return server->isRunning(); }

    std::string endpointSetting() const { return "PEVRIXJS_REPORT_URL='" + server->url("") + "'"; }

    /*! The request lines received, once at least count have come or a few seconds have passed (0: at once). */
    std::vector<std::string> requests(size_t count = 1) const {
        std::vector<std::string> lines;
        for (int waited = 0; waited < 50; ++waited) {
            lines.clear();
            std::ifstream recorded(file);
            std::string line;
            while (std::getline(recorded, line)) {
                lines.push_back(line);
            }
            if (lines.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return lines;
    }

private:
    TemporaryFolder folder;
    const std::string file;
    std::unique_ptr<LoopbackServer> server;
};

} // namespace testsupport

#endif
