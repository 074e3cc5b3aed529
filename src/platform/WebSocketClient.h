#ifndef PLATFORM_WEBSOCKETCLIENT_H
#define PLATFORM_WEBSOCKETCLIENT_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/ProcessMemory.h"

namespace platform {

/*!
 @class WebSocketClient
 One WebSocket client connection, ws or wss, on an I/O service of its own.
 open checks the URL (ws and wss only), resolves its host once on the calling
 thread (blocking) and starts connecting; the connection's I/O and every
 handler then run on the thread that calls run, until the connection has
 ended or stop is called. The handlers refer to the client: destroy it only
 once run has returned (or was never called).

 wss always verifies the server's certificate and its host name, against
 the system's trusted authorities, or the bundle file that
 HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE (SSL_CERT_FILE) names in place
 of the system's bundle file.
*/
class WebSocketClient {
public:
    /*! The close code that close sends: the page is going away. */
    static const int GOING_AWAY = 1001;

    /*!
     How long a connection waits for the server to answer its opening
     handshake, in milliseconds, once connected: one still waiting then fails
     ("The opening handshake timed out"). One whose answer its thread read
     first stays open, however late that thread comes to the wait.
    */
    static const long OPEN_HANDSHAKE_WAIT = 5000;

    /*! How long leave waits for the server to answer its close, in milliseconds. */
    static const long LEAVING_CLOSE_WAIT = 500;

    /*!
     How long a connection that has closed keeps its socket open, in
     milliseconds: a close that drops the connection at once (a message too
     large) leaves what the peer still sends unread, and closing the socket
     on unread bytes resets the connection, which can take the close frame
     from a peer that has not yet read it. Kept open this long, the peer
     reads the close frame and the end of the stream first.
    */
    static const long CLOSED_SOCKET_LINGER = 500;

    /*! The close code sent for a message past MAXIMUM_MESSAGE_SIZE. */
    static const int MESSAGE_TOO_BIG = 1009;

    /*!
     The largest message taken, in bytes. A larger one is refused as its
     header announces it, before its payload is read: the connection closes
     with MESSAGE_TOO_BIG.
    */
    static const size_t MAXIMUM_MESSAGE_SIZE = 32000000;

    /*!
     The most bytes that messages still to be sent may hold, those of every
     connection of the program together: a peer that reads nothing keeps
     what is sent to it, and a game may send without end. A send that would
     take the sum past it fails its connection (queueOverflowed, then closed).
     This is the most, however much memory the process has.
    */
    static const size_t LARGEST_QUEUE = 512 * 1024 * 1024;

    /*! The bound's share of the memory the process has (ProcessMemory): an eighth, at most LARGEST_QUEUE. */
    static constexpr ProcessMemory::Share SHARE = {8, LARGEST_QUEUE};

    /*!
     The environment variable that, set to a positive number of bytes below
     the SHARE, is the bound in its place. Tests only: it can lower the
     bound, never raise it.
    */
    static const char* const LARGEST_QUEUE_VARIABLE;

    /*! The error of a send on a connection that is not open. */
    static const char* const NOT_CONNECTED;

    /*! The SHARE of the memory the process has, unless LARGEST_QUEUE_VARIABLE lowers it. */
    static size_t largestQueue();

    /*! The bytes that messages still to be sent hold now, of every connection together. Any thread. */
    static size_t queuedInSum();

    /*! What the connection tells its owner, on the thread running run. */
    struct Handlers {
        std::function<void()> opened;
        /*! The close code and reason the server gave. */
        std::function<void(int code, const std::string& reason)> closed;
        /*!
         Just before closed, when this side closed the connection for a
         message past MAXIMUM_MESSAGE_SIZE. (A peer that closes with
         MESSAGE_TOO_BIG and the library's own reason text looks the same.)
        */
        std::function<void()> closedForTooLargeMessage;
        /*! The connection could not open; the library's text of why. */
        std::function<void(const std::string& message)> failed;
        /*!
         Just before closed, when a send would have taken the messages still
         to be sent past largestQueue(): the connection is dropped with what
         it had still to send, without a closing handshake.
        */
        std::function<void()> queueOverflowed;
        /*! A text (binary false) or binary message. */
        std::function<void(const std::string& payload, bool binary)> received;
    };

    /*!
     Starts connecting to url with the Origin header origin. Answers null with
     error set for a URL that is not ws or wss ("Invalid WebSocket URI"), a
     host that does not resolve (the resolver's text) or a URL the library
     refuses (its text).
    */
    static std::unique_ptr<WebSocketClient> open(const std::string& url, const std::string& origin,
                                                 const Handlers& handlers, std::string& error);

    virtual ~WebSocketClient();

    /*! Runs the connection's I/O and handlers on the calling thread until it has ended or stop is called. */
    virtual void run() = 0;

    /*!
     Any thread. Queues payload, taken over without a copy, as a text or
     binary message; the message is framed on the connection's thread, never
     on the caller's. False with error when it cannot: not connected, or the
     sum of what is queued would pass largestQueue() (the connection is then
     dropped: queueOverflowed and closed follow on its thread);
     NOT_CONNECTED when it is not open.
    */
    virtual bool send(std::string payload, bool binary, std::string& error) = 0;

    /*! Any thread. Starts the closing handshake with GOING_AWAY; does nothing once closed. */
    virtual void close() = 0;

    /*!
     Any thread. Like close, for a connection that nobody listens to any
     more: the server is told, but its answer is waited for at most
     LEAVING_CLOSE_WAIT before the connection ends, so that a server that
     never answers does not hold up the one who leaves.
    */
    virtual void leave() = 0;

    /*! Any thread. Makes run return soon, dropping whatever is pending. */
    virtual void stop() = 0;
};

} // namespace platform

#endif
