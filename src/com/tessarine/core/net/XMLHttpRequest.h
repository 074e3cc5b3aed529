#ifndef COM_TESSARINE_CORE_NET_XMLHTTPREQUEST_H
#define COM_TESSARINE_CORE_NET_XMLHTTPREQUEST_H

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/net/XMLHttpRequestListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace net {

/*!
 @class XMLHttpRequest
 An HTTP request. The application keeps one platform request as a prototype
 and makes new requests of its class. Only the operations that the core needs
 so far are declared here; the rest come with the HTTP layer.
*/
class XMLHttpRequest {
public:
    virtual ~XMLHttpRequest();

    /*! Appends listener, which the request keeps; throws NullPointerException for an empty one. */
    virtual void addXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) = 0;

    virtual void removeAllXMLHttpRequestListeners() = 0;

    /*! Starts the request with body (empty for none); an asynchronous request keeps itself alive until its load end. */
    virtual void send(const SPData& body) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com

#endif
