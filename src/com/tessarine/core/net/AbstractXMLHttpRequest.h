#ifndef COM_TESSARINE_CORE_NET_ABSTRACTXMLHTTPREQUEST_H
#define COM_TESSARINE_CORE_NET_ABSTRACTXMLHTTPREQUEST_H

#include <map>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class AbstractXMLHttpRequest
 The shared base of the platform requests: the request's state, its request
 headers, byte counters, last error and listeners, and the notifiers that
 turn what the platform's transfer reports into listener calls. The platform
 class adds the transfer (open, send, abort) and the response accessors, and
 drives the ready state and the notifiers in the documented orders.

 Each notifier calls the listeners over a copy of the list, so a listener may
 add or remove listeners, or drop its reference to the request, while it is
 called; the notifier holds the request for the duration. An asynchronous
 request that was sent stays alive in a process-wide table until its load-end
 notification, so its owners may let it go meanwhile.

 Main thread only.
*/
class AbstractXMLHttpRequest : public Object, public XMLHttpRequest {
    QPLX_CLASS_OBJECT
public:
    /*! The buffer size a new request reports. */
    static const int32 DEFAULT_BUFFER_SIZE = 20480;

    ~AbstractXMLHttpRequest() override;

    void addXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) override;
    void removeXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) override;
    void removeAllXMLHttpRequestListeners() override;
    void setRequestHeader(const std::string& name, const std::string& value) override;

    /*! Stores the five values, clears the last error and zeroes both byte counters; headers and ready state stay. */
    void open(const std::string& method, const std::string& url, bool async, const std::string& user,
              const std::string& password) override;

    /*! An asynchronous request enters (or replaces) its entry in the in-flight table. */
    void send(const SPData& body) override;

    void setTimeout(int32 milliseconds) override;
    const std::string& getURL() const override;
    const std::string& getMethod() const override;
    bool isAsync() const override;
    int32 getTimeout() const override;
    std::string getStatusText() const override;
    int32 getReadyState() const override;
    int64 getTotalBytes() const override;
    int64 getLoadedBytes() const override;
    SPError getError() const override;

    /*!
     The last error when there is one. Otherwise status 200 answers empty and
     every other status (0 and 2xx ones included) a new, unstored Error with
     the status as code and "The server responded with status %d (%s)".
    */
    SPError getResponseError() const override;

    int32 getCachePolicy() const override;
    void setCachePolicy(int32 cachePolicy) override;
    void setBufferSize(int32 bufferSize) override;
    int32 getBufferSize() const override;
    void setResponseFilePath(const std::string& path, bool flag) override;
    std::string getResponseFilePath() const override;
    void setWithCredentials(bool withCredentials) override;

    const std::string& getUser() const;
    const std::string& getPassword() const;
    const std::map<std::string, std::string>& getRequestHeaders() const;
    void setTotalBytes(int64 totalBytes);
    void setLoadedBytes(int64 loadedBytes);
    void addLoadedBytes(int64 length);

    /*!
     Sets the "User-Agent" request header to the system's own text, built from
     the application's SystemInfo (platform name, OS version, device model).
     Without an application or its system information the pieces are empty.
    */
    void setDefaultUserAgent();

    void notifyXMLHttpRequestListenersLoadStart();
    void notifyXMLHttpRequestListenersProgress();
    void notifyXMLHttpRequestListenersAbort();
    /*! Stores error as the last error first. */
    void notifyXMLHttpRequestListenersError(const SPError& error);
    void notifyXMLHttpRequestListenersLoad();
    /*! Stores error as the last error first. */
    void notifyXMLHttpRequestListenersTimeout(const SPError& error);
    /*!
     After the last listener, an asynchronous request leaves the in-flight
     table. The caller must not touch the request after this returns unless
     it holds its own reference.
    */
    void notifyXMLHttpRequestListenersLoadEnd();
    void notifyXMLHttpRequestListenersReadyStateChange();

    /*! How many asynchronous requests are in flight. */
    static size_t getInFlightRequestCount();

    /*!
     Lets go of every in-flight request without notifying it, when the
     program's run is over: a request that nothing else holds is destroyed,
     which stops its transfer while the main loop still exists.
    */
    static void releaseInFlightRequests();

protected:
    AbstractXMLHttpRequest();

    int32 readyState;

private:
    typedef std::vector<SPXMLHttpRequestListener> Listeners;
    typedef std::map<const AbstractXMLHttpRequest*, SPXMLHttpRequest> InFlightRequests;

    // Calls call on every listener of a copy of the list, with this request held for the duration.
    template <typename Call> void notify(const Call& call);

    static InFlightRequests inFlightRequests;

    Listeners listeners;
    std::string url;
    std::string method;
    bool async;
    std::string user;
    std::string password;
    std::map<std::string, std::string> requestHeaders;
    int32 timeout;
    int64 totalBytes;
    int64 loadedBytes;
    SPError error;
    int32 cachePolicy;
    std::string responseFilePath;
    int32 bufferSize;
    bool withCredentials;
    bool responseFileFlag;
};

typedef std::shared_ptr<AbstractXMLHttpRequest> SPAbstractXMLHttpRequest;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
