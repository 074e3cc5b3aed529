#ifndef COM_TESSARINE_SERVICE_JS_UTILS_CSSSTYLEPARSER_H
#define COM_TESSARINE_SERVICE_JS_UTILS_CSSSTYLEPARSER_H

#include <map>
#include <memory>
#include <string>

#include "com/tessarine/core/TransformationMatrix.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class CSSStyleParser
 The small part of CSS that the native page reads: inline style texts as
 name and value pairs, and the 2D transform of such a style (scale,
 translate, translateX and translateY about the transform origin). Other
 transform functions are ignored. Any thread; shares nothing but a compiled
 expression.
*/
class CSSStyleParser {
public:
    typedef std::map<std::string, std::string> StyleMap;

    /*!
     Every "name: value" of text, in order, a later name replacing an earlier
     one; the value loses trailing blanks and tabs. Text that matches nowhere is skipped.
    */
    static StyleMap parseStyle(const std::string& text);

    /*!
     origin · functions · −origin for the style's transform on an element of
     width × height; empty when the style has no transform text or no function
     of it reads (a "%" in the arguments, for one). A transform whose
     functions are all ignored gives the identity.
    */
    static std::shared_ptr<com::tessarine::core::TransformationMatrix> parseTransform(const StyleMap& style,
                                                                                     float32 width, float32 height);

private:
    CSSStyleParser() = delete;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
