#ifndef COM_TESSARINE_CORE_UTIL_XMLNESTING_H
#define COM_TESSARINE_CORE_UTIL_XMLNESTING_H

#include <cstddef>

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class XMLNesting
 How deep TinyXML would nest the elements of a text, found without TinyXML.
 TinyXML reads each element within the call that reads its parent, and frees
 it the same way, so a text that nests elements deeply enough overflows the
 stack; this reading goes element by element on a heap stack instead. It reads
 the text exactly as TinyXML 2.6 does (where a node starts and ends: elements,
 attribute values, texts with their character references and UTF-8 sequences,
 comments, CDATA sections, declarations and unknown nodes) so that no element
 can hide from it, and stops where TinyXML would stop on an error. Any thread;
 each call stands alone.
*/
class XMLNesting {
public:
    /*!
     Whether TinyXML, parsing text (in UTF-8 when utf8, otherwise in the
     encoding it detects), would make an element more than maximum levels
     deep. text ends at its first NUL byte and must be followed by at least
     seven more (TinyXML reads a few bytes past a cut-off character); where
     the first element too deep starts is then at. Never throws.
    */
    static bool exceeds(const char* text, bool utf8, std::size_t maximum, std::size_t& at);

    /*!
     How many bytes TinyXML takes as one character of a UTF-8 text from its
     lead byte: the whole sequence the lead byte announces, unread and
     unchecked, or 1 for any other byte.
    */
    static std::size_t utf8SequenceLength(unsigned char lead);
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
