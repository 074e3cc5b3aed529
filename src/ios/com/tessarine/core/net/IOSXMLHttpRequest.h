#ifndef IOS_COM_TESSARINE_CORE_NET_IOSXMLHTTPREQUEST_H
#define IOS_COM_TESSARINE_CORE_NET_IOSXMLHTTPREQUEST_H

#include <memory>

#include "com/tessarine/core/net/AbstractXMLHttpRequest.h"
#include "platform/HttpTransfer.h"

namespace platform {
class MainLoop;
}

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class IOSXMLHttpRequest
 The platform's HTTP request: the shared request logic of
 AbstractXMLHttpRequest with its transfer on a platform::HttpTransfer (its
 connection delegate). It drives the ready state and the notifications:

 - open: any running transfer is dropped silently; ready state 1; change.
 - send, asynchronous: load start is posted (the scheduler's zero-delay
   call); there, ready state 3 and load start. Then: headers, ready state 2
   with the announced length (-1 when unknown), change; per body block, ready
   state 3, progress, change; at the end ready state 4, change, then load, or
   error, or time-out ("Timeout (%.2f seconds)", code 0, when the time-out is
   positive), then load end.
 - send, synchronous: blocks; ready state 4, change, load (or error or
   time-out), load end.
 - abort while a transfer runs: ready state 4, change, abort, load end;
   nothing when none runs.
 - credentials that the server refuses (401): ready state 4, abort, load
   end, and a log line.
 - An empty method or URL: send does nothing.

 Without a "Content-Type" request header (in any case) the request goes out
 with DEFAULT_CONTENT_TYPE. A text that is not a URL, and a "file:" URL, name
 a local file (relative paths from the working folder): it is read only when
 it lies inside the storage roots of the application's file system, links
 resolved (StorageConfinement); any other fails the request as a file that
 cannot be read does, with the refusal as its error. Other URLs are fetched
 over http, https or ftp only. A response file that cannot be created or
 written ends the request with the error CANT_WRITE_FILE_MESSAGE (code 0).
 A body kept in memory that would grow past the largest the request keeps
 (platform::HttpTransfer::defaultLargestBody() unless made with another), or
 whose memory would take the bodies of all requests past
 platform::BodyMemory::largestSum(), ends the request as a failed transfer
 does: ready state 4, change, error
 (code 0, the reason), load end.

 A request that fails (the connection cut or reset midway through the body,
 a time-out, a body too large, a response file that cannot be written)
 forgets its response before it reports: status 0, no headers and nothing
 of the body to read, in both kinds of request.

 Response text is decoded in the response's charset, else UTF-8; bytes that
 do not decode go through the string utilities' detecting decoder. A
 clearing read of UTF-8 text leaves an incomplete last character in the
 buffer for the next read.

 Main thread only (the thread of its main loop).
*/
class IOSXMLHttpRequest : public ::com::tessarine::core::net::AbstractXMLHttpRequest,
                          private platform::HttpTransfer::Observer {
    QPLX_CLASS_OBJECT
public:
    static const char* const DEFAULT_CONTENT_TYPE;
    static const char* const CANT_WRITE_FILE_MESSAGE;

    /*! A request on the program's main loop. */
    IOSXMLHttpRequest();
    /*! A request on loop, which must outlive it. */
    explicit IOSXMLHttpRequest(platform::MainLoop& loop);
    /*! A request on loop that keeps bodies of at most largestBodyInMemory bytes in memory. */
    IOSXMLHttpRequest(platform::MainLoop& loop, int64 largestBodyInMemory);
    /*! Stops a running transfer; nothing is reported after. */
    ~IOSXMLHttpRequest() override;

    void open(const std::string& method, const std::string& url, bool async, const std::string& user,
              const std::string& password) override;
    void send(const ::com::tessarine::core::SPData& body) override;
    void abort() override;
    std::string getResponseText(::com::tessarine::core::util::StringEncoding* encodingOut, bool clearBuffer) override;
    ::com::tessarine::core::util::StringEncoding getResponseEncoding() const override;
    /*! The body's bytes shared with the transfer, not copied: they stay as they are while the data lives. */
    ::com::tessarine::core::SPData getResponseData(bool clearBuffer) override;
    /*! Names compare ignoring case; repeated headers give their values joined by ", ". */
    std::string getResponseHeader(const std::string& name) const override;
    /*! In arrival order. */
    std::string getAllResponseHeaders() const override;
    int32 getStatus() const override;

private:
    void transferReceivedResponse() override;
    void transferReceivedData(const uint8* bytes, size_t length) override;
    void transferFinished() override;
    void transferFailed(const platform::HttpTransfer::Failure& failure) override;
    void transferRefusedCredentials() override;

    platform::HttpTransfer::Request makeTransferRequest(const ::com::tessarine::core::SPData& body) const;
    // The local file that url (a path, or a "file:" URL) names, opened when it really lies in the application's
    // storage roots; throws the refusal otherwise.
    static std::shared_ptr<const platform::OpenedFile> openLocalFile(const std::string& url);
    void postLoadStart();
    void sendSynchronously(const platform::HttpTransfer::Request& request);
    // The error of a failed transfer: the time-out error for a time-out under a positive time-out.
    ::com::tessarine::core::SPError errorOf(const platform::HttpTransfer::Failure& failure) const;
    // Ends the transfer for a response file that cannot be written.
    void failToWriteResponseFile(const std::string& reason);
    // Ends the transfer for a body that memory may not hold.
    void failToKeepBody(const std::string& reason);
    ::com::tessarine::core::net::SPXMLHttpRequest self();

    platform::MainLoop& loop;
    const std::shared_ptr<platform::HttpTransfer> transfer;
    // Counts asynchronous sends, so that a posted load start knows whether its send is still the current one.
    uint64 sendCount;
};

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
