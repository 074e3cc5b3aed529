#ifndef IOS_COM_TESSARINE_CORE_NET_IOSXMLHTTPREQUEST_H
#define IOS_COM_TESSARINE_CORE_NET_IOSXMLHTTPREQUEST_H

#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class IOSXMLHttpRequest
 The platform's HTTP request. This build has no network transfer yet, so it
 is inert: every send fails. It still keeps the promise its callers build on,
 that a sent request always ends with its load end: on a later pass of the
 main loop each listener hears onError (code 0, NOT_AVAILABLE_MESSAGE), then
 each listener hears onLoadEnd, and the request keeps itself alive until then.
 It exists so that the application has its full set of platform objects and a
 prototype to make requests from; the transfer comes with the HTTP layer.
 Main thread only.
*/
class IOSXMLHttpRequest : public ::com::tessarine::core::Object, public ::com::tessarine::core::net::XMLHttpRequest {
    QPLX_CLASS_OBJECT
public:
    /*! The message of the error that every send reports. */
    static const char* const NOT_AVAILABLE_MESSAGE;

    IOSXMLHttpRequest();
    ~IOSXMLHttpRequest() override;

    /*! A listener that is already added is not added again. */
    void addXMLHttpRequestListener(const ::com::tessarine::core::net::SPXMLHttpRequestListener& listener) override;

    void removeAllXMLHttpRequestListeners() override;

    /*!
     Sends nothing; schedules the failure described above through the
     application's scheduler. Without a scheduler there is no later pass to
     wait for: the failure is logged and reported at once.
    */
    void send(const ::com::tessarine::core::SPData& body) override;

private:
    typedef std::vector<::com::tessarine::core::net::SPXMLHttpRequestListener> Listeners;

    // Notifies the failure and the load end; request is this request, kept alive for the calls.
    void reportNotAvailable(const ::com::tessarine::core::net::SPXMLHttpRequest& request);

    Listeners listeners;
};

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
