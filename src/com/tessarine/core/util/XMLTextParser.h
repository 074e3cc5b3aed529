#ifndef COM_TESSARINE_CORE_UTIL_XMLTEXTPARSER_H
#define COM_TESSARINE_CORE_UTIL_XMLTEXTPARSER_H

#include <string>

class TiXmlDocument;

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class XMLTextParser
 The one way the system hands a text to TinyXML. TinyXML reads a text with an
 XML declaration or a byte-order mark as UTF-8 and takes each character's
 length from its first byte without looking for the end of the text, so a
 text that ends in a cut-off character would make it read past the
 terminator. The parser hands it a copy followed by enough NUL bytes for the
 longest character, so every read stays inside memory of ours that ends the
 text. Every parse of markup goes through here.
*/
class XMLTextParser {
public:
    /*!
     Parses text into document, as TiXmlDocument::Parse does (the text ends at
     its first NUL byte). Answers false when TinyXML reports an error, which
     the document then holds.
    */
    static bool parse(TiXmlDocument& document, const std::string& text);
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
