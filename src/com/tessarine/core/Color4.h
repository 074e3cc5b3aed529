#ifndef COM_TESSARINE_CORE_COLOR4_H
#define COM_TESSARINE_CORE_COLOR4_H

#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Color4
 A straight (not premultiplied) RGBA colour. Color4<unsigned char> holds
 bytes, the form of the drawing state and the page's styles, and parses CSS
 colour texts; Color4<float> holds 0.0 to 1.0, the form GL clears and text
 rendering take. Packed colours are 0xRRGGBBAA, red in the top byte.
*/
template <typename T> class Color4 {
public:
    /*! Transparent black. */
    Color4() : r(0), g(0), b(0), a(0) {}
    Color4(T r, T g, T b, T a) : r(r), g(g), b(b), a(a) {}

    /*! Takes the components of a packed colour (bytes as they are, or each byte / 255.0 for floats). */
    void setFromRGBA(uint32 packed);

    /*!
     Parses a CSS colour text (Color4<unsigned char> only, see parseCSSColor):
     on success stores the colour and answers true; otherwise answers false and
     leaves the colour as it was.
    */
    bool parseColor(const std::string& text);

    T r;
    T g;
    T b;
    T a;
};

template <> void Color4<unsigned char>::setFromRGBA(uint32 packed);
template <> void Color4<float>::setFromRGBA(uint32 packed);
template <> bool Color4<unsigned char>::parseColor(const std::string& text);

} // namespace core
} // namespace tessarine
} // namespace com

#endif
