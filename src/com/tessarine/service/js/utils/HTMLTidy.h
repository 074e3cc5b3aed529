#ifndef COM_TESSARINE_SERVICE_JS_UTILS_HTMLTIDY_H
#define COM_TESSARINE_SERVICE_JS_UTILS_HTMLTIDY_H

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class HTMLTidy
 Turns a game's HTML page into XHTML that the XML parser reads, with HTML
 Tidy: UTF-8 in and out, named entities written as numeric ones (the XML
 parser knows no "&nbsp;"), diagnostics discarded, and output forced when
 Tidy finds errors it can only work around. Any thread; each call has its
 own Tidy document.
*/
class HTMLTidy {
public:
    /*! The XHTML of html; html itself when Tidy refuses an option or fails. Never throws. */
    static std::string toXHTML(const std::string& html);
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
