#ifndef COM_TESSARINE_CORE_NET_SOCKETTCPASIO_H
#define COM_TESSARINE_CORE_NET_SOCKETTCPASIO_H

#include <memory>
#include <string>

#include "com/tessarine/core/net/SocketTCP.h"
#include "com/tessarine/core/util/Scheduler.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class SocketTCPAsio
 The TCP socket on Boost.Asio, with an I/O service of its own. connectAsync
 starts the socket's I/O thread through the scheduler; it runs until no
 operation is pending. An exception that escapes the service on that thread
 (a throwing callback included) is logged at ERROR and the service goes on
 with the operations still pending.

 The service, the socket, the resolver and the input buffer live in a state
 that the I/O thread owns together with the socket: a socket dropped while
 its thread runs is closed and its service stopped, and the thread lets go of
 the state once it has left the service. Pending callbacks are then destroyed
 uncalled. Asynchronous reads and writes are meant to be issued from a
 callback of the same socket; one issued while no I/O thread runs starts one.
*/
class SocketTCPAsio : public Object, public SocketTCP {
    QPLX_CLASS_OBJECT
public:
    /*! An unconnected socket whose I/O thread comes from the application's scheduler. */
    SocketTCPAsio();
    /*! An unconnected socket whose I/O thread comes from scheduler. */
    explicit SocketTCPAsio(const util::SPScheduler& scheduler);
    /*! Closes an open connection and stops the service; pending callbacks are never called. */
    ~SocketTCPAsio() override;

    SocketTCPAsio(const SocketTCPAsio&) = delete;
    SocketTCPAsio& operator=(const SocketTCPAsio&) = delete;

    SPError connect(const std::string& host, int port) override;
    SPError connect(const std::string& host, const std::string& service) override;
    void connectAsync(const std::string& host, int port, ConnectAsyncCallbackFunctionType callback) override;
    void connectAsync(const std::string& host, const std::string& service,
                      ConnectAsyncCallbackFunctionType callback) override;
    SPError write(const SPData& data) override;
    void writeAsync(const SPData& data, WriteReadAsyncCallbackFunctionType callback) override;
    SPData read(SPError* error) override;
    SPData readUntil(const char delimiter, SPError* error) override;
    SPData readUntil(const std::string& delimiter, SPError* error) override;
    void readAsync(WriteReadAsyncCallbackFunctionType callback) override;
    void readAsyncUntil(const char delimiter, WriteReadAsyncCallbackFunctionType callback) override;
    void readAsyncUntil(const std::string& delimiter, WriteReadAsyncCallbackFunctionType callback) override;
    void close() override;

    struct State;

private:
    // The socket as its callbacks receive it: null while no shared pointer owns it.
    std::weak_ptr<SocketTCP> self();
    // Throws the "not connected" IllegalStateException for operation ("write" or "read") without a socket.
    void requireSocket(const char* operation) const;
    // Starts the I/O thread unless this is it or one already runs.
    void startIOThread();

    util::SPScheduler scheduler;
    std::shared_ptr<State> state;
};

typedef std::shared_ptr<SocketTCPAsio> SPSocketTCPAsio;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
