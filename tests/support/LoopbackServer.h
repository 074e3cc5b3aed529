#ifndef TESTS_SUPPORT_LOOPBACKSERVER_H
#define TESTS_SUPPORT_LOOPBACKSERVER_H

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

/*!
 The tests' HTTP server (fixtures/http/loopback_server.py) on 127.0.0.1, in
 a python3 process of its own: started by the constructor, which waits (a
 bounded time) for its ports, and stopped by the destructor. isRunning tells
 whether it came up.
*/
class LoopbackServer {
public:
    explicit LoopbackServer(bool withTLS = false) : process(-1), httpPort(0), httpsPort(0) {
        int output[2];
        if (pipe(output) != 0) {
            return;
        }
        process = fork();
        if (process == 0) {
            dup2(output[1], STDOUT_FILENO);
            close(output[0]);
            close(output[1]);
            const char* const tls = withTLS ? "--tls" : nullptr;
            execlp("python3", "python3", PEVRIXJS_TEST_HTTP_SERVER, tls, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(output[1]);
        readPorts(output[0]);
        close(output[0]);
    }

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

    /*! "https://127.0.0.1:<port>" followed by path; the TLS port has a self-signed certificate. */
    std::string secureURL(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(httpsPort) + path;
    }

private:
    // Reads the "PORTS <http> <https>" line, giving up after 20 seconds.
    void readPorts(int descriptor) {
        std::string line;
        for (int waited = 0; waited < 200 && line.find('\n') == std::string::npos; ++waited) {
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
