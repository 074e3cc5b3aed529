#ifndef TESTS_SUPPORT_LOOPBACKSERVER_H
#define TESTS_SUPPORT_LOOPBACKSERVER_H

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/BuildPaths.h"
#include "support/TestCertificates.h"

namespace testsupport {

/*!
 The tests' HTTP server (fixtures/http/loopback_server.py) on 127.0.0.1, in
 a python3 process of its own: started by the constructor, which waits (a
 bounded time) for its ports, and stopped by the destructor. isRunning tells
 whether it came up.
*/
class LoopbackServer {
public:
    LoopbackServer() : process(-1), httpPort(0), httpsPort(0) { start(nullptr); }

    /*! With a TLS port too, which shows tls. */
    explicit LoopbackServer(const ServerCertificate& tls) : process(-1), httpPort(0), httpsPort(0) { start(&tls); }

    ~LoopbackServer() {
        if (process > 0) {
            kill(process, SIGTERM);
            int status;
            waitpid(process, &status, 0);
        }
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool isRunning() const { return httpPort != 0; }

    /*! "http://127.0.0.1:<port>" followed by path. */
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(httpPort) + path;
    }

    /*! "https://127.0.0.1:<port>" followed by path, on the TLS port. */
    std::string secureURL(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(httpsPort) + path;
    }

private:
    void start(const ServerCertificate* tls) {
        int output[2];
        if (pipe(output) != 0) {
            return;
        }
        process = fork();
        if (process == 0) {
            dup2(output[1], STDOUT_FILENO);
            close(output[0]);
            close(output[1]);
            if (tls != nullptr) {
                execl(PEVRIXJS_TEST_PYTHON, "python3", PEVRIXJS_TEST_HTTP_SERVER, "--tls", tls->certificate.c_str(),
                       tls->key.c_str(), static_cast<char*>(nullptr));
            } else {
                execl(PEVRIXJS_TEST_PYTHON, "python3", PEVRIXJS_TEST_HTTP_SERVER, static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        close(output[1]);
        readPorts(output[0]);
        close(output[0]);
    }

    // Reads the "PORTS <http> <https>" line, giving up after two minutes: the interpreter's start alone took more
    // than 20 seconds on a machine whose load stood at a few hundred.
    void readPorts(int descriptor) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready = {descriptor, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) {
                continue;
            }
            char buffer[64];
            const ssize_t got = read(descriptor, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            line.append(buffer, static_cast<size_t>(got));
        }
        if (std::sscanf(line.c_str(), "PORTS %d %d", &httpPort, &httpsPort) != 2) {
            httpPort = 0;
        }
    }

    pid_t process;
    int httpPort;
    int httpsPort;
};

} // namespace testsupport

#endif
