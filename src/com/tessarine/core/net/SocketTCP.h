#ifndef COM_TESSARINE_CORE_NET_SOCKETTCP_H
#define COM_TESSARINE_CORE_NET_SOCKETTCP_H

#include <boost/function.hpp>
#include <memory>
#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

class SocketTCP;
typedef std::shared_ptr<SocketTCP> SPSocketTCP;

/*! Called once a connectAsync ends: the socket, and a null error on success or the error. */
typedef boost::function<void(const SPSocketTCP&, const SPError&)> ConnectAsyncCallbackFunctionType;

/*! Called once an asynchronous write or read ends: the socket, the data written or read, and a null error on success. */
typedef boost::function<void(const SPSocketTCP&, const SPData&, const SPError&)> WriteReadAsyncCallbackFunctionType;

/*!
 @class SocketTCP
 A TCP client socket for native code, with blocking and asynchronous forms of
 connect, write and read. Blocking operations run on the calling thread;
 callbacks run on the socket's own I/O thread, never on the main thread, and
 receive the socket as a shared pointer (null for a socket that no shared
 pointer owns). The socket has no lock: one thread at a time may use it.

 Transfer and connection failures never throw: they come back as Error
 objects (code: the system error value; message: its text). Using a socket
 that has never got past name resolution throws IllegalStateException.
*/
class SocketTCP {
public:
    virtual ~SocketTCP();

    /*!
     Resolves host and port, then tries each address in turn on the calling
     thread. Answers null once connected, else the error of the last attempt
     (the socket is then unconnected again). A name that does not resolve
     throws boost::system::system_error.
    */
    virtual SPError connect(const std::string& host, int port) = 0;
    virtual SPError connect(const std::string& host, const std::string& service) = 0;

    /*!
     Resolves and connects on the socket's I/O thread, started here, and calls
     callback there with the outcome. A failed attempt leaves the failed socket
     stored, so that later operations fail with the system's error.
    */
    virtual void connectAsync(const std::string& host, int port, ConnectAsyncCallbackFunctionType callback) = 0;
    virtual void connectAsync(const std::string& host, const std::string& service,
                              ConnectAsyncCallbackFunctionType callback) = 0;

    /*! Writes every byte of data, blocking; answers null, or the error that stopped it. */
    virtual SPError write(const SPData& data) = 0;

    /*! Writes every byte of data on the I/O thread, then calls callback with the same data. */
    virtual void writeAsync(const SPData& data, WriteReadAsyncCallbackFunctionType callback) = 0;

    /*!
     Waits for at least one new byte, then answers as many bytes as this call
     received, from the front of what is buffered (bytes left by readUntil come
     first). Null on failure, the peer's end of stream included, with the error
     stored through error when it is not null.
    */
    virtual SPData read(SPError* error) = 0;

    /*!
     Reads until the buffered bytes hold delimiter (reading nothing when they
     already do) and answers them up to and including its first occurrence;
     the rest stays buffered. Failure as read.
    */
    virtual SPData readUntil(const char delimiter, SPError* error) = 0;
    virtual SPData readUntil(const std::string& delimiter, SPError* error) = 0;

    /*! The asynchronous read: callback gets the bytes and a null error, or null bytes and the error. */
    virtual void readAsync(WriteReadAsyncCallbackFunctionType callback) = 0;
    virtual void readAsyncUntil(const char delimiter, WriteReadAsyncCallbackFunctionType callback) = 0;
    virtual void readAsyncUntil(const std::string& delimiter, WriteReadAsyncCallbackFunctionType callback) = 0;

    /*!
     Shuts the connection down and closes it, and stops the I/O service: pending
     asynchronous operations are dropped without their callbacks. Does nothing
     on a socket that never connected.
    */
    virtual void close() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
