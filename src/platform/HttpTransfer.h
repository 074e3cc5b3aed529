#ifndef PLATFORM_HTTPTRANSFER_H
#define PLATFORM_HTTPTRANSFER_H

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/NumberTypes.h"
#include "platform/OpenedFile.h"

namespace platform {

class MainLoop;

/*!
 @class HttpTransfer
 One URL transfer at a time, over HTTP(S), FTP or a local file, and what it
 keeps of the last one: the response (status, headers), the body received
 into memory and the file the body is written to. It is the platform half of
 an HTTP request; the request decides what to notify and in which order.

 Asynchronous transfers run on a MainLoop and report to their Observer on
 the loop's thread, on later passes of the loop, never from inside start.
 The observer may call anything of this transfer (cancel it, start another,
 destroy it through its owner) from inside a report: no report of a
 cancelled or replaced transfer follows. Each pass of the loop takes at most
 about RECEIVED_PER_PASS bytes of a response from the network (the rest waits
 in the connection for the next pass), so that however fast a server sends,
 the loop's other work (frames) keeps its pace and what waits to be reported
 stays small.

 A body kept in memory costs its own size and at most a small step more
 (GrowingBlock::STEP), however it grows: it grows without copying what came
 before and without holding two copies while it grows. It reserves the
 addresses of the length its response announced, or, without one, of twice
 what it reserved before (starting at a step), never more than it may reach:
 a small body takes little of a process's address space, whatever its
 bound. Past its reservation its memory moves, not its bytes; only while a
 reader shares it are the bytes not yet consumed copied to a block of their
 own, the reader keeping the old one. Where the system refuses a larger
 reservation, the body goes on in one just large enough for its next block,
 and fails only when even that is refused. It never grows past the largest
 body the transfer was made with: keepBody refuses the block that would take
 it further. The bodies of all transfers in memory together stay within
 BodyMemory::largestSum(): each step of memory a body takes is charged
 before it is taken (and given back when the last holder of the body lets
 go), and keepBody refuses the block whose memory would pass it.
 A body written to a response file has the largest body's bound only.

 Synchronous transfers block the calling thread until they end, or until
 the program is asked to end.

 Redirects are followed; nothing is cached. Peer and host of TLS
 connections are always verified, against the system's trusted authorities,
 or those of the file that TRUSTED_AUTHORITIES_VARIABLE names. A transfer
 whose safety settings (protocols, redirects, verification) the library
 refuses is not made: it fails, naming the setting.

 Made, used and destroyed on the loop's thread.
*/
class HttpTransfer {
public:
    /*!
     The environment variable SSL_CERT_FILE: when set, the file (PEM) of the
     authorities trusted in place of the system's bundle, as OpenSSL's own
     tools take it.
    */
    static const char* const TRUSTED_AUTHORITIES_VARIABLE;

    /*! The failure's message of a synchronous transfer stopped because the program is to end. */
    static const char* const ENDING_MESSAGE;

    /*! The most response bytes one pass of the loop takes in, for each asynchronous transfer. */
    static const int64 RECEIVED_PER_PASS = 1024 * 1024;

    /*!
     The largest body kept in memory unless the transfer is made with another
     bound: far more than a game loads at once, well below what would take
     the machine's memory.
    */
    static const int64 LARGEST_BODY_IN_MEMORY = 1024LL * 1024 * 1024;

    /*!
     The environment variable that, set to a positive number of bytes below
     LARGEST_BODY_IN_MEMORY, is the largest body of every transfer made without
     a bound of its own. Tests only: it lets a test reach the bound of whatever
     loads a URL without sending a gigabyte. It can lower the bound, never
     raise it.
    */
    static const char* const LARGEST_BODY_VARIABLE;

    /*! The bound of transfers made without one: LARGEST_BODY_IN_MEMORY unless LARGEST_BODY_VARIABLE says otherwise. */
    static int64 defaultLargestBody();

    /*! What to transfer. */
    struct Request {
        Request();

        /*!
         A network URL (http, https or ftp: no other scheme is fetched, nor
         followed in a redirect), or, when isPath, a local file's path as it
         is written on this system (nothing in it is unescaped).
        */
        std::string url;
        bool isPath;
        /*!
         When isPath: the file, when the caller opened it already to decide
         by where it really lies. It is read through its descriptor, whatever
         becomes of the path's links meanwhile (url then only names it), and
         held until the transfer ends.
        */
        std::shared_ptr<const OpenedFile> file;
        /*!
         Why the request may not be made, when not empty: nothing is
         transferred, and the transfer fails with this message and the
         library's code of a file it cannot read, as one that cannot start
         does (for start, reported on a later pass).
        */
        std::string refusal;
        /*! "GET", "POST", "HEAD" or any other method name. */
        std::string method;
        /*! Sent in this order; an empty value is sent as an empty header. */
        std::vector<std::pair<std::string, std::string>> headers;
        bool hasBody;
        std::string body;
        /*! 0: no limit. */
        int32 timeoutMilliseconds;
        /*! Offered, as Basic credentials, only when both are not empty. */
        std::string user;
        std::string password;
    };

    /*! Why a transfer failed. */
    struct Failure {
        Failure();

        /*! The library's own error code and message. */
        int32 code;
        std::string message;
        /*! The time limit ran out. */
        bool timedOut;
    };

    /*! Hears an asynchronous transfer, in this order: response, data blocks, then finished or failed. */
    class Observer {
    public:
        virtual ~Observer();
        /*! The final response's headers are in (getStatus and the header getters answer). */
        virtual void transferReceivedResponse() = 0;
        /*! A block of the body; nothing is kept unless the observer calls keepBody. */
        virtual void transferReceivedData(const uint8* bytes, size_t length) = 0;
        virtual void transferFinished() = 0;
        virtual void transferFailed(const Failure& failure) = 0;
        /*! The server refused the credentials that were offered (401); the transfer is cancelled. */
        virtual void transferRefusedCredentials() = 0;
    };

    /*!
     The libcurl transfer, on loop (which must outlive it), keeping bodies of
     at most largestBodyInMemory bytes in memory. libcurl is loaded and
     readied for the whole process when the first transfer starts, not
     before: runs that transfer nothing never load it.
    */
    static std::shared_ptr<HttpTransfer> create(MainLoop& loop, int64 largestBodyInMemory = defaultLargestBody());

    virtual ~HttpTransfer();

    /*!
     Cancels a running transfer, forgets the last response, body and file,
     and starts request; observer hears it on later passes of the loop.
    */
    virtual void start(const Request& request, Observer* observer) = 0;

    /*!
     Like start, but runs the transfer to its end before answering; failure
     is filled when it answers false. Once the loop's end is requested
     (MainLoop::requestEnd), before or during the transfer, the wait gives up
     at once: the transfer fails with ENDING_MESSAGE.
    */
    virtual bool perform(const Request& request, Failure& failure) = 0;

    /*! Stops a running transfer, without reports; closes the response file. Nothing happens when none runs. */
    virtual void cancel() = 0;

    /*! Cancels and forgets the last response, body and response file. */
    virtual void clear() = 0;

    virtual bool isRunning() const = 0;

    virtual bool hasResponse() const = 0;
    /*! True when the response came over HTTP(S). */
    virtual bool isHTTPResponse() const = 0;
    /*! The HTTP status; 0 without an HTTP response. */
    virtual int32 getStatusCode() const = 0;
    /*! The body length the response announced; -1 when it did not. */
    virtual int64 getExpectedLength() const = 0;
    /*! The final response's headers, in arrival order. */
    virtual const std::vector<std::pair<std::string, std::string>>& getHeaders() const = 0;
    /*! The charset parameter of the response's Content-Type; empty when absent. */
    virtual std::string getCharset() const = 0;

    /*!
     Creates the response file at path (its missing folders too), replacing
     an existing one; from then on keepBody writes there. Answers false, with
     the reason in error, when it cannot be created.
    */
    virtual bool openResponseFile(const std::string& path, std::string& error) = 0;
    virtual void closeResponseFile() = 0;

    /*!
     Appends a block to the response file when one is open, else to the body
     in memory. False, with the reason in error, when the file write fails,
     or when the body would grow past the largest the transfer keeps, in the
     file as in memory (or the response announced such a length, or memory
     ran out): nothing of the block is kept then.
    */
    virtual bool keepBody(const uint8* bytes, size_t length, std::string& error) = 0;

    /*! Bytes of a body kept in memory, shared with the transfer instead of copied. */
    struct BodyBytes {
        BodyBytes();
        /*! The first byte; it holds the bytes' memory for as long as it is held. Null for an empty body. */
        std::shared_ptr<const uint8> start;
        size_t length;
    };

    /*! True once a body is kept in memory (possibly empty). */
    virtual bool hasBody() const = 0;
    /*!
     The body kept in memory, shared instead of copied: the shared bytes stay
     as they are for as long as they are held, whatever the transfer does
     next (a later block, a consumption or a new transfer leaves them alone).
    */
    virtual BodyBytes shareBody() const = 0;
    /*! Drops the body's first length bytes; the memory they took goes back once nothing shares them. */
    virtual void consumeBody(size_t length) = 0;

    /*! Writes the body kept in memory to a new file at path (its folders created); false, with error, when that fails. */
    virtual bool saveBody(const std::string& path, std::string& error) = 0;
};

} // namespace platform

#endif
