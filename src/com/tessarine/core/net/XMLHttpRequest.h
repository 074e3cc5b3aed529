#ifndef COM_TESSARINE_CORE_NET_XMLHTTPREQUEST_H
#define COM_TESSARINE_CORE_NET_XMLHTTPREQUEST_H

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/net/XMLHttpRequestListener.h"
#include "com/tessarine/core/util/StringEncoding.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class XMLHttpRequest
 An HTTP request, used once or several times by the same owner: create it,
 add a listener, optionally set headers, time-out, cache policy and response
 file, open, send; the listeners then hear the transfer's progress. The
 application keeps one platform request as a prototype, and create makes new
 requests of its class. Main thread only.

 Ready states: 0 unsent, 1 opened, 2 headers received, 3 loading, 4 done.
 Failures are never thrown: they reach the listeners as Error objects and
 stay readable through getError.
*/
class XMLHttpRequest {
public:
    virtual ~XMLHttpRequest();

    /*! Appends listener unless the same object is already there; throws NullPointerException for an empty one. */
    virtual void addXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) = 0;

    /*! Removes the first entry holding the same object; an absent one is ignored. */
    virtual void removeXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) = 0;

    virtual void removeAllXMLHttpRequestListeners() = 0;

    /*! Sets the request header name (names compare case-sensitively), replacing an earlier value. */
    virtual void setRequestHeader(const std::string& name, const std::string& value) = 0;

    /*! Readies a transfer; cancels one that still runs, without notifications. */
    virtual void open(const std::string& method, const std::string& url, bool async, const std::string& user,
                      const std::string& password) = 0;

    /*! Starts the transfer with body (empty for none); an asynchronous request keeps itself alive until its load end. */
    virtual void send(const SPData& body) = 0;

    /*! Milliseconds; 0 means no time limit. */
    virtual void setTimeout(int32 milliseconds) = 0;

    /*! Drops a running transfer (ready state 4, change, abort, load end); does nothing when none runs. */
    virtual void abort() = 0;

    virtual const std::string& getURL() const = 0;
    virtual const std::string& getMethod() const = 0;
    virtual bool isAsync() const = 0;

    /*!
     The body as UTF-8 text; its encoding through encodingOut when given.
     clearBuffer releases the body read. Empty without a response or body.
    */
    virtual std::string getResponseText(util::StringEncoding* encodingOut, bool clearBuffer) = 0;

    /*! The encoding the response declares (its Content-Type charset); UTF-8 when it declares none or an unknown one. */
    virtual util::StringEncoding getResponseEncoding() const = 0;

    /*! A copy of the body bytes; empty without a body. clearBuffer releases the body read. */
    virtual SPData getResponseData(bool clearBuffer) = 0;

    /*! The value of a response header; empty when absent or when the response is not HTTP. */
    virtual std::string getResponseHeader(const std::string& name) const = 0;

    /*! Every response header as name, ": ", value and a line feed; empty without an HTTP response. */
    virtual std::string getAllResponseHeaders() const = 0;

    virtual int32 getTimeout() const = 0;

    /*! The HTTP status; 0 before a response; 200 for a response that is not HTTP (a file). */
    virtual int32 getStatus() const = 0;

    /*! Empty for status 0, else the status's name ("OK", "NOT_FOUND" ...). */
    virtual std::string getStatusText() const = 0;

    virtual int32 getReadyState() const = 0;
    virtual int64 getTotalBytes() const = 0;
    virtual int64 getLoadedBytes() const = 0;

    /*! The error of the last failure or time-out; empty when there was none. */
    virtual SPError getError() const = 0;

    /*! The last error when there is one; else empty for status 200, and a status error for any other status. */
    virtual SPError getResponseError() const = 0;

    virtual int32 getCachePolicy() const = 0;
    virtual void setCachePolicy(int32 cachePolicy) = 0;
    virtual void setBufferSize(int32 bufferSize) = 0;
    virtual int32 getBufferSize() const = 0;

    /*! When path is not empty the body goes to that file instead of memory. */
    virtual void setResponseFilePath(const std::string& path, bool flag) = 0;
    virtual std::string getResponseFilePath() const = 0;

    virtual void setWithCredentials(bool withCredentials) = 0;

    virtual SPClass getClass() const = 0;

    /*! A new request of the class of the application's request prototype. */
    static std::shared_ptr<XMLHttpRequest> create();

    static SPClass classObject;
};

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
