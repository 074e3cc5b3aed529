#ifndef COM_TESSARINE_SERVICE_JS_UTILS_HTMLTIDY_H
#define COM_TESSARINE_SERVICE_JS_UTILS_HTMLTIDY_H

#include <cstddef>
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
 Tidy finds errors it can only work around. A page whose elements nest
 deeper than MAX_DEPTH levels is refused: Tidy reads and cleans a page one
 call deeper for each level, so a page nesting deep enough would overflow
 the stack. Any thread; each call has its own Tidy document.
*/
class HTMLTidy {
public:
    /*! How deep a page's elements may nest, as the XML parser's (XMLTextParser::MAX_DEPTH). */
    static const std::size_t MAX_DEPTH;

    /*!
     The XHTML of html (which ends at its first NUL byte); html itself when
     Tidy refuses an option or fails. A page whose elements nest deeper than
     MAX_DEPTH throws IllegalArgumentException, and Tidy has then built
     nothing of it that outlives the call.
    */
    static std::string toXHTML(const std::string& html);
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
