#ifndef TESTS_SUPPORT_SILENTSERVER_H
#define TESTS_SUPPORT_SILENTSERVER_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testsupport {

/*!
 A server on 127.0.0.1 that never answers: its socket listens, so connections
 are made (by the system) and requests sent, and nothing is ever read.
*/
class SilentServer {
public:
    SilentServer() : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), port(0) {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(descriptor, 8) == 0 &&
            getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
    }

    ~SilentServer() { close(descriptor); }

    /*! "http://127.0.0.1:<port>" followed by path. */
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    /*! Waits (a bounded time) until a connection is waiting to be accepted: a client is then waiting for us. */
    bool connectionWaiting() const {
        pollfd waiting = {descriptor, POLLIN, 0};
        return poll(&waiting, 1, 60000) == 1;
    }

private:
    const int descriptor;
    unsigned short port;
};

} // namespace testsupport

#endif
