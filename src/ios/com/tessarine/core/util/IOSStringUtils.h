#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSSTRINGUTILS_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSSTRINGUTILS_H

#include "com/tessarine/core/util/StringUtils.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSStringUtils
 The platform's string utilities: UTF-8 to and from ISO Latin 1, Unicode case
 mapping and the decoding of byte buffers in a given or detected encoding.
 Holds no state; never throws.
*/
class IOSStringUtils : public ::com::tessarine::core::util::StringUtils {
    QPLX_CLASS_OBJECT
public:
    std::string utf8ToLatin1(const std::string& text) const override;
    std::string latin1ToUtf8(const std::string& text) const override;

    /*! Full, language-neutral mapping ("ß" becomes "SS"); text that is not valid UTF-8 is answered unchanged. */
    std::string toUpperCase(const std::string& text) const override;
    std::string toLowerCase(const std::string& text) const override;

    /*!
     Codes 1 to 15, 21, 30 and the UTF-16 and UTF-32 codes select their
     encodings; UTF-16 (10) and UTF-32 (0x8C000100) read the byte order from a
     leading byte-order mark and take little-endian without one. NEXTSTEP (2),
     Symbol (6) and NonLossyASCII (7) have no converter here and, like any
     other code, give the empty text with a logged error.
    */
    std::string dataToString(const ::com::tessarine::core::SPData& data,
                             ::com::tessarine::core::util::StringEncoding encoding) const override;

    /*!
     With 5 bytes or more, a UTF-32 mark (00 00 FE FF or FF FE 00 00) selects
     UTF-32, else a UTF-16 mark (FE FF or FF FE) selects UTF-16. Without a
     mark, or when the marked decoding fails, UTF-8, MacOSRoman,
     WindowsCP1252 and ASCII are tried in this order. Mac OS Roman gives every
     byte a character, so a buffer that is not UTF-8 is read as MacOSRoman.
     No data at all gives the empty text with a logged error, and reports
     STRING_ENCODING_PROPRIETARY (no encoding).
    */
    std::string dataToStringDetectingEncoding(const ::com::tessarine::core::SPData& data,
                                              ::com::tessarine::core::util::StringEncoding* detected) const override;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
