#ifndef COM_TESSARINE_SERVICE_JS_UTILS_GENERALIZEDUTF8_H
#define COM_TESSARINE_SERVICE_JS_UTILS_GENERALIZEDUTF8_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <vector>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 Script strings are UTF-16 and may hold a surrogate without its other half,
 which no UTF-8 text can. These conversions never stop at one: the native
 side either gets U+FFFD in its place (a text for the system to show or use)
 or, where a game's text must come back exactly, the surrogate's own
 three-byte form (ED A0 80 .. ED BF BF), as generalised UTF-8 writes it.
 Those bytes never occur in UTF-8, so a text holding them is no text any
 earlier conversion made. Any thread.
*/
enum class LoneSurrogates {
    /*! Each becomes U+FFFD; the rest of the text is kept. */
    Replaced,
    /*! Each is written in its own three-byte form and reads back as itself. */
    Kept,
};

/*!
 Writes the UTF-8 form of count UTF-16 units into out, which must have room
 for 3 bytes a unit, and answers the bytes written. A pair of surrogates
 becomes its 4-byte character; a lone one as surrogates says.
*/
std::size_t encodeUTF16AsUTF8(const JSChar* units, std::size_t count, char* out, LoneSurrogates surrogates);

/*!
 The UTF-16 units of length bytes of UTF-8, lone surrogates' three-byte forms
 and zero bytes included (each a unit of its own). A byte that begins no
 character, and a character cut short, become U+FFFD.
*/
std::vector<JSChar> decodeUTF8AsUTF16(const char* bytes, std::size_t length);

/*!
 Writes the units decodeUTF8AsUTF16 gives into out, which must have room for
 one unit a byte, and answers the units written.
*/
std::size_t decodeUTF8IntoUTF16(const char* bytes, std::size_t length, JSChar* out);

/*!
 Writes the UTF-16 units of length bytes of well-formed UTF-8 into out, which
 must have room for one unit a byte, sets count to the units written and
 answers true. Answers false, count untouched, as soon as the bytes are no
 well-formed UTF-8: a byte that begins no character, an overlong form, a
 surrogate's form, a value above U+10FFFF or a character cut by the end.
 Zero bytes and a leading U+FEFF are characters like any other.
*/
bool decodeWellFormedUTF8IntoUTF16(const char* bytes, std::size_t length, JSChar* out, std::size_t& count);

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
