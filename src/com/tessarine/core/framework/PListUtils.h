#ifndef COM_TESSARINE_CORE_FRAMEWORK_PLISTUTILS_H
#define COM_TESSARINE_CORE_FRAMEWORK_PLISTUTILS_H

#include <cstddef>
#include <functional>
#include <string>

#include "com/tessarine/core/Dictionary.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class PListUtils
 XML property lists (plist 1.0) to and from object trees: dict is Dictionary,
 array Array, string String, integer Int64, real Float64, true and false
 Boolean. The configuration, the preferences and the local storage are stored
 in this form. Stateless; both operations may run on any thread.
*/
class PListUtils {
public:
    /*!
     The root dictionary of property-list text: one plist element holding one
     dict element. Text is read with TinyXML's white-space condensing
     (leading and trailing white space dropped, inner runs made one space);
     character references, which the writer uses for white space that matters,
     are decoded after it. Integers read as Int64, or as UInt64 above the Int64
     range; an empty key element is the empty key.

     Throws, and returns nothing, when the text is not well-formed XML
     (IllegalArgumentException "Could not parse the given string: " + text),
     when its structure is not a property list (Exception), for an unknown
     element (IllegalArgumentException) and for number text that is not a
     number (NumberFormatException). Never null.
    */
    static SPDictionary parsePList(const std::string& text);

    /*!
     The property-list text of dictionary, in one line, entries in key order.
     It reads back exactly, apart from the kinds of numbers (integers come back
     as Int64 or UInt64, reals as Float64): white space that condensing would
     change is written as character references, reals with as many digits as
     they need. Throws IllegalArgumentException for a null or unsupported
     object (Data, for example), a real that is not finite, and a key or string
     that holds a NUL byte or a multi-byte UTF-8 lead byte without its
     following bytes, none of which could be read back.
    */
    static std::string fromDictionaryToPList(const SPDictionary& dictionary);

    /*! What takes a text handed on in pieces: the next length bytes of it. */
    typedef std::function<void(const char* bytes, std::size_t length)> TextWriter;

    /*!
     The text of fromDictionaryToPList, handed to write in pieces, in order,
     instead of returned whole: a large dictionary's text is never held at
     once. Throws as fromDictionaryToPList does, possibly after some pieces
     were written; exceptions from write pass unchanged.
    */
    static void writeDictionaryAsPList(const SPDictionary& dictionary, const TextWriter& write);
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
