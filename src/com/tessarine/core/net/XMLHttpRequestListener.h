/*
 * Declares the callbacks through which an HTTP request reports to its listeners. Each one receives
 * the request itself, so one listener can serve several requests and tell them apart; failure and
 * time-out also bring an Error. The callbacks are pure virtual, so a listener must define even
 * those it ignores.
 */
#ifndef COM_TESSARINE_CORE_NET_XMLHTTPREQUESTLISTENER_H
#define COM_TESSARINE_CORE_NET_XMLHTTPREQUESTLISTENER_H

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

// A forward declaration is enough for a shared pointer, and XMLHttpRequest.h includes this header,
// so including it here would be circular.
class XMLHttpRequest;
typedef std::shared_ptr<XMLHttpRequest> SPXMLHttpRequest;

/*!
 @class XMLHttpRequestListener
 Hears the progress of an HTTP request, on the main thread.
*/
class XMLHttpRequestListener {
public:
    virtual ~XMLHttpRequestListener();

    virtual void onLoadStart(const SPXMLHttpRequest& request) = 0;
    virtual void onProgress(const SPXMLHttpRequest& request) = 0;
    virtual void onAbort(const SPXMLHttpRequest& request) = 0;
    virtual void onError(const SPXMLHttpRequest& request, const SPError& error) = 0;
    virtual void onLoad(const SPXMLHttpRequest& request) = 0;
    virtual void onTimeout(const SPXMLHttpRequest& request, const SPError& error) = 0;
    virtual void onLoadEnd(const SPXMLHttpRequest& request) = 0;
    virtual void onReadyStateChange(const SPXMLHttpRequest& request) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<XMLHttpRequestListener> SPXMLHttpRequestListener;

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
