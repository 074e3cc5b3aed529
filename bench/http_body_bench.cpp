// Large response bodies handed to a script: for each kind the script fetches
// N MiB from the tests' loopback server and reads `response` once in onload:
// "arraybuffer" bytes as an ArrayBuffer, "text" lines of UTF-8 as text, and
// "text-stray" the same lines with one byte that is no UTF-8 near the end,
// and "text-progressive" the lines of "text" read as `responseText` at every
// readystatechange while they arrive, as a script showing its progress would;
// a text's last character is read too, as a script that uses the text would.
// "endless-arraybuffer" and "endless-text" fetch a body without a length that
// never ends (bytes, and text/plain lines), never read, under a largest body of
// N MiB: the request fails once the body reaches that bound.
// Prints the longest pass of the main loop (a frame that stalls), the whole
// transfer's seconds and the peak of the process's resident memory above what
// it held before the request.
//
//   pevrixjs-bench-http-body [mebibytes [kind]]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/HttpTransfer.h"
#include "support/LoopbackServer.h"
#include "support/ResourceTestApplication.h"
#include "support/ScriptTestHost.h"

namespace {

using Clock = std::chrono::steady_clock;

// A figure of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMebibytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            return std::atof(line.c_str() + name.size() + 1) / 1024.0;
        }
    }
    return 0;
}

// Starts the peak of resident memory again from what is resident now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char** argv) {
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 256;
    const std::string only = argc > 2 ? argv[2] : "";
    testsupport::LoopbackServer server;
    if (!server.isRunning()) {
        std::printf("the loopback server did not start\n");
        return 1;
    }
    testsupport::PublishedResourceApplication application;
    testsupport::ScriptTestHost host;
    for (const std::string kind :
         {"arraybuffer", "text", "text-stray", "text-progressive", "endless-arraybuffer", "endless-text"}) {
        if (!only.empty() && only != kind) {
            continue;
        }
        const bool endless = kind.compare(0, 8, "endless-") == 0;
        // The bound an endless body reaches; the other kinds load under the program's own.
        if (endless) {
            setenv(platform::HttpTransfer::LARGEST_BODY_VARIABLE,
                   std::to_string(static_cast<long long>(mebibytes) * 1024 * 1024).c_str(), 1);
        } else {
            unsetenv(platform::HttpTransfer::LARGEST_BODY_VARIABLE);
        }
        const std::string query = endless ? (kind == "endless-text" ? "/endless?text=utf8" : "/endless")
                                          : "/large?mb=" + std::to_string(mebibytes) +
                                                (kind == "text" || kind == "text-progressive" ? "&text=utf8"
                                                 : kind == "text-stray"                     ? "&text=stray"
                                                                                            : "");
        const std::string progressive = kind == "text-progressive"
                                            ? "    request.onreadystatechange = function () {\n"
                                              "        if (request.readyState === 3) { seen = request.responseText.length; }\n"
                                              "    };\n"
                                            : "";
        const std::string type = kind == "arraybuffer" || kind == "endless-arraybuffer" ? "arraybuffer" : "text";
        host.evaluate("var finished = false, failed = false, length = -1, last = 0, seen = 0;\n"
                      "(function () {\n"
                      "    var request = new XMLHttpRequest();\n"
                      "    request.open('GET', '" + server.url(query) + "');\n"
                      "    request.responseType = '" + type + "';\n" + progressive +
                      "    request.onload = function () {\n"
                      "        var body = request.response;\n"
                      "        length = body === null ? -1 : (body.byteLength !== undefined ? body.byteLength : body.length);\n"
                      "        last = typeof body === 'string' ? body.charCodeAt(body.length - 1) : 0;\n"
                      "    };\n"
                      "    request.onerror = function () { failed = true; };\n"
                      "    request.onloadend = function () { finished = true; };\n"
                      "    request.send();\n"
                      "})();\n",
                      "http_body_bench.js");
        const double before = statusMebibytes("VmRSS");
        resetPeak();
        const Clock::time_point started = Clock::now();
        double longestPass = 0;
        while (!JSValueToBoolean(host.context(), host.global("finished")) &&
               Clock::now() - started < std::chrono::minutes(3)) {
            const Clock::time_point pass = Clock::now();
            host.runMainLoop();
            longestPass = std::max(longestPass, std::chrono::duration<double>(Clock::now() - pass).count());
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double peak = statusMebibytes("VmHWM") - before;
        std::printf("%-19s %5d MiB: length %.0f%s, longest pass %.3f s, transfer %.2f s, peak +%.0f MiB\n",
                    kind.c_str(), mebibytes, JSValueToNumber(host.context(), host.global("length"), nullptr),
                    JSValueToBoolean(host.context(), host.global("failed")) ? " (failed)" : "", longestPass, seconds,
                    peak);
        JSGarbageCollect(host.context());
    }
    return 0;
}
