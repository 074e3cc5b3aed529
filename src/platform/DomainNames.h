#ifndef PLATFORM_DOMAINNAMES_H
#define PLATFORM_DOMAINNAMES_H

#include <string>

namespace platform {

/*!
 @class DomainNames
 A host name written with characters beyond ASCII ("bücher.example") in the
 ASCII form that goes on the wire ("xn--bcher-kva.example"), mapped and
 checked as browsers map and check the hosts of addresses (Unicode's IDNA
 processing, non-transitional, through ICU). Reentrant.
*/
class DomainNames {
public:
    /*!
     The ASCII form of the UTF-8 host name; false, with the reason in error,
     when the name is not valid UTF-8 or not a valid international name (a
     label too long, a joiner where none may stand, disallowed characters ...),
     or when its ASCII form holds a character that browsers forbid in a domain
     (controls, space, # % / : < > ? @ [ \ ] ^ |, DEL), as the mapping makes of
     full-width and other look-alike characters: browsers refuse such a host
     rather than read another host out of it.
    */
    static bool toASCII(const std::string& host, std::string& ascii, std::string& error);
};

} // namespace platform

#endif
