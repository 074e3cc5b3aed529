#ifndef COM_TESSARINE_CORE_UTIL_XMLTEXTPARSER_H
#define COM_TESSARINE_CORE_UTIL_XMLTEXTPARSER_H

#include <cstddef>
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
 text. TinyXML also reads, and frees, each element within the call for its
 parent: a text nesting elements deeper than MAX_DEPTH is refused before
 TinyXML sees it (XMLNesting), so that no text can overflow the stack. Every
 parse of markup goes through here. Any thread.
*/
class XMLTextParser {
public:
    /*! How deep elements may nest; browsers stop nesting a page's elements at a few hundred levels. */
    static constexpr std::size_t MAX_DEPTH = 512;

    /*!
     Parses text into document, as TiXmlDocument::Parse does in the encoding
     it detects (the text ends at its first NUL byte). Answers false, with
     the reason and where in error, when TinyXML reports an error (the
     document then holds what it read), or when the text nests elements
     deeper than MAX_DEPTH (the document is then left empty).
    */
    static bool parse(TiXmlDocument& document, const std::string& text, std::string& error);

    /*!
     As parse, for the markup of a page, in UTF-8: a text that TinyXML stops
     reading before its end without an error of its own (it reads nothing
     after a node at the top that is not markup, such as the text after the
     first '>' of a document type with an internal subset) is refused too,
     the document holding what was read.
    */
    static bool parseMarkup(TiXmlDocument& document, const std::string& text, std::string& error);
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
