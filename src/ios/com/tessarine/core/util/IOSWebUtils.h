#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSWEBUTILS_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSWEBUTILS_H

#include "com/tessarine/core/util/AbstractWebUtils.h"
#include "platform/URLOpener.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSWebUtils
 The platform's web utilities: percent-escaping, the URL check after
 escaping, relative-URL resolution and opening a URL with the desktop's
 opener, one at a time.
*/
class IOSWebUtils : public ::com::tessarine::core::util::AbstractWebUtils {
    QPLX_CLASS_OBJECT
public:
    IOSWebUtils();
    ~IOSWebUtils() override;

    /*!
     Escapes, byte by byte as %XX in upper-case hex, every byte of the text
     that RFC 3986 does not allow in a URL (blanks, controls, non-ASCII bytes,
     and "\"", "<", ">", "\\", "^", "`", "{", "|", "}"). Letters, digits, "-",
     ".", "_", "~", the reserved characters ":/?#[]@!$&'()*+,;=" and "%" stay.
    */
    std::string encodeURL(const std::string& text) override;

    bool isURL(const std::string& text) override;

    /*!
     Hands url to the desktop's opener when it is an http, https or mailto
     URL (only characters that may stand in a URL, no blank, no control
     character), and answers at once. Characters beyond ASCII are written as
     browsers write them first: a host's in its ASCII (IDNA) form, any
     other's as the percent escapes of its UTF-8 bytes; a host that is no
     valid international name is refused with an ERROR. Nothing is opened, with an ERROR, for
     a text that is not a URL or when the opener cannot start (no display);
     nor, with a WARNING, for any other scheme, or while the opener started
     for an earlier URL still runs: that request is dropped, not queued.
     Main thread.
    */
    void openURL(const std::string& url) override;

    /*!
     The standard resolution of relativeURL against baseURL (RFC 3986): a
     relative path replaces the base's last segment, "." and ".." segments are
     resolved, a relative URL with its own scheme stands alone. A base without
     a scheme is not a URL: the result is then baseURL followed by relativeURL.
    */
    std::string resolveURL(const std::string& baseURL, const std::string& relativeURL) override;

private:
    platform::URLOpener opener;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
