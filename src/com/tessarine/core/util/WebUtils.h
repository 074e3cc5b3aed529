#ifndef COM_TESSARINE_CORE_UTIL_WEBUTILS_H
#define COM_TESSARINE_CORE_UTIL_WEBUTILS_H

#include <boost/function.hpp>
#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class WebUtils;
typedef std::shared_ptr<WebUtils> SPWebUtils;

/*!
 @class WebUtils
 The small web operations that the script host, the HTTP layer and the
 services share. The static checks need no platform; the virtual operations
 are the platform's (escaping, opening a URL in the system, resolving a
 relative URL) or the shared base's (the asynchronous reader).
*/
class WebUtils {
public:
    /*! A callback of the asynchronous reader: it gets the request, whose state tells the outcome. */
    typedef boost::function<void(const net::SPXMLHttpRequest&)> RequestCallback;

    virtual ~WebUtils();

    /*!
     The UTF-8 text with every character that may not stand in a URL written
     as %XX escapes of its bytes; a blank always becomes %20. "%" itself and
     the reserved characters ("/", "?", "&", "=", ":" ...) stay as they are, so
     existing escapes are kept.
    */
    virtual std::string encodeURL(const std::string& text) = 0;

    /*! isValidURL of encodeURL of text: a path with blanks or non-ASCII letters passes when the rest is a URL. */
    virtual bool isURL(const std::string& text) = 0;

    /*! Asks the system to open url (browser or another application); the outcome is not reported. */
    virtual void openURL(const std::string& url) = 0;

    /*!
     Sends request, which the caller has created and opened, and calls
     progress on every progress notification and completion once, at the end
     of the load whatever its outcome; both read the outcome from the request.
     Empty callbacks are not called. Main thread only.
    */
    virtual void readContentsOfURLAsync(const net::SPXMLHttpRequest& request, const RequestCallback& completion,
                                        const RequestCallback& progress) = 0;

    /*!
     The relative URL resolved against the base URL, as an absolute URL text;
     when the base is not a URL, the base text followed by the relative text.
    */
    virtual std::string resolveURL(const std::string& baseURL, const std::string& relativeURL) = 0;

    virtual SPClass getClass() const = 0;

    /*!
     True when the whole text is a URL of the scheme http, https, ftp or file
     (lower case), "://" and at least one character, ending in none of "?",
     "!", ":", ",", "." and ";"; the host may be an IPv6 address in
     brackets. Never throws; any thread.
    */
    static bool isValidURL(const std::string& text);

    /*!
     True when text begins with a URL scheme and its colon (a letter, then
     letters, digits, "+", "-" or ".", then ":"), as "data:", "javascript:"
     or "about:blank" do: a browser reads such a text as an address of that
     scheme, never as the path of a file. Never throws; any thread.
    */
    static bool hasScheme(const std::string& text);

    /*! The name of an HTTP status code ("OK", "NOT_FOUND" ...); "STATUS_CODE <code>" for a code without one. */
    static std::string httpStatusCodeToString(int32 statusCode);

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
