#ifndef COM_TESSARINE_CORE_CSSCOLOR_H
#define COM_TESSARINE_CORE_CSSCOLOR_H

#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 Parses a CSS colour text into a packed 0xRRGGBBAA colour, ignoring case (no
 white space is trimmed). The forms: one of the system's named colours; "#"
 with 3 or 6 hexadecimal digits; "rgb(r,g,b)"; "rgba(r,g,b,alpha)";
 "hsl(h,s%,l%)"; "hsla(h,s%,l%,alpha)". The first characters choose the form.
 A number may follow white space but a comma must follow a number directly;
 only integers are read for the components, hue, saturation and lightness.
 The scan of a form succeeds once its first number is read; the numbers it
 did not reach are 0. Every component is clamped to 0-255 and the alpha
 (0.0 to 1.0) to its range, NaN counting as 0.

 Writes packed and answers true on success; answers false, leaving packed
 alone, otherwise. Main thread only: the name table is made on the first call.
*/
bool parseCSSColor(const std::string& text, uint32& packed);

} // namespace core
} // namespace tessarine
} // namespace com

#endif
