// Script WebSockets against an echo server on 127.0.0.1: prints the round
// trips per second of 32-byte messages (each sent once the last came back)
// and the messages per second the server streams one way to the script.
// Every message crosses from the connection's thread to the main thread and
// is dispatched to a script listener, as in a game.
//
//   pevrixjs-bench-websocket [round-trips] [streamed-messages]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/ScriptTestHost.h"
#include "support/WebSocketEchoServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using com::tessarine::service::js::utils::JSUtilities;

// Runs the main loop until the script sets the global "finished", or a minute has passed; false then.
bool runUntilFinished(testsupport::ScriptTestHost& host) {
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
    while (Clock::now() < deadline) {
        host.runMainLoop();
        if (JSValueToBoolean(host.context(), host.global("finished"))) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

double globalNumber(testsupport::ScriptTestHost& host, const char* name) {
    return JSValueToNumber(host.context(), host.global(name), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    const int roundTrips = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int streamed = argc > 2 ? std::atoi(argv[2]) : 20000;
    testsupport::PlainWebSocketServer server;
    testsupport::ScriptTestHost host;
    host.evaluate("var finished = false, roundTripSeconds = 0, streamSeconds = 0;\n"
                  "var socket = new WebSocket('" + server.url() + "');\n"
                  "var message = '0123456789abcdef0123456789abcdef';\n"
                  "var left = " + std::to_string(roundTrips) + ", expected = " + std::to_string(streamed) +
                      ", started = 0, phase = 'echo';\n"
                  "socket.onopen = function () { started = Date.now(); socket.send(message); };\n"
                  "socket.onmessage = function (event) {\n"
                  "    if (phase === 'echo') {\n"
                  "        if (--left > 0) { socket.send(message); return; }\n"
                  "        roundTripSeconds = (Date.now() - started) / 1000;\n"
                  "        phase = 'stream'; started = Date.now(); socket.send('stream ' + expected);\n"
                  "        return;\n"
                  "    }\n"
                  "    if (--expected === 0) { streamSeconds = (Date.now() - started) / 1000; socket.close(); }\n"
                  "};\n"
                  "socket.onclose = function () { finished = true; };\n"
                  "socket.onerror = function () { finished = true; };\n",
                  "websocket_bench.js");
    if (!runUntilFinished(host)) {
        std::printf("the benchmark did not finish within a minute\n");
        return 1;
    }
    const double roundTripSeconds = globalNumber(host, "roundTripSeconds");
    const double streamSeconds = globalNumber(host, "streamSeconds");
    std::printf("round trips of 32-byte messages: %d in %.3f s, %.0f a second\n", roundTrips, roundTripSeconds,
                roundTripSeconds > 0 ? roundTrips / roundTripSeconds : 0.0);
    std::printf("messages streamed to the script: %d in %.3f s, %.0f a second\n", streamed, streamSeconds,
                streamSeconds > 0 ? streamed / streamSeconds : 0.0);
    return 0;
}
