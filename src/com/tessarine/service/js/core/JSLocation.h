#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSLOCATION_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSLOCATION_H

#include <string>

#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSLocation
 The binding class "Location" of window.location and document.location:
 the address of the running page. A page loaded from a URL shows the parts
 of its origin; a page loaded locally shows the pseudo host
 "rodudedudiradoziz" on port 80 over "http:".

 Values: "host", "hostname" and "port" (read and set), "href" and
 "pathname" (read-only); function "toString" (href). Each new object gets
 "protocol" "http:" (read-only) and "search" "" (writable).

 Setting host, hostname or port never navigates: the texts are kept in two
 overrides shared by every Location object (and read by getHostAndPort),
 which win over the page's values while they are not empty. Making a
 Location object empties both. Objects carry no private data; no
 constructor is exported. Main thread only.
*/
class JSLocation : public JSBindingClass<JSLocation> {
public:
    /*! The host of locally loaded pages. */
    static const char* const localHost;

    void init() override;

    /*! The host override, ":" and the port override, as they stand (":" when neither is set). */
    static std::string getHostAndPort();

    /*! host: the host override, else the page origin's authority, else the local host. */
    static std::string getHost();
    /*! hostname: the host override, else the page origin's authority before its first ":", else the local host. */
    static std::string getHostname();
    /*! port: the port override, else the page origin's port ("80" without one), else "80". */
    static std::string getPort();
    /*! href: the page location of a page loaded from a URL, else "http://rodudedudiradoziz/". */
    static std::string getHref();

    /*! Stores host as the overrides: "h:p/x" gives h and p; without a port (or with ":" last) the text and "80". */
    static void setHost(const std::string& host);
    /*! Stores hostname as the host override, and the text after its first ":" as the port override (empty without). */
    static void setHostname(const std::string& hostname);
    static void setPort(const std::string& port);

    /*! Empties both overrides, as making a Location object does. */
    static void clearOverrides();

private:
    static std::string hostOverride;
    static std::string portOverride;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
