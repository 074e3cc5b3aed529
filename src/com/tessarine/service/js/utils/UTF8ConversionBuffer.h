#ifndef COM_TESSARINE_SERVICE_JS_UTILS_UTF8CONVERSIONBUFFER_H
#define COM_TESSARINE_SERVICE_JS_UTILS_UTF8CONVERSIONBUFFER_H

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <memory>
#include <string>

#include "com/tessarine/service/js/utils/GeneralizedUTF8.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

/*!
 @class UTF8ConversionBuffer
 The one buffer through which engine strings become UTF-8 texts, so that a
 conversion allocates nothing but its result. It keeps 100 bytes of slack
 above the largest string seen and never shrinks. Main thread only.
*/
class UTF8ConversionBuffer {
public:
    static const std::size_t INITIAL_SIZE = 2048;
    static const std::size_t SLACK = 100;

    UTF8ConversionBuffer();

    /*! Replaces the buffer with one of exactly maximumSize + 100 bytes when it is smaller than that. */
    void ensureBufferCapacity(std::size_t maximumSize);

    /*! The buffer's size in bytes. */
    std::size_t getSize() const;

    /*!
     The string's UTF-8 bytes, NUL characters included, a lone surrogate
     written as surrogates says (GeneralizedUTF8.h): the text never ends
     early. Empty for a null string.
    */
    std::string convert(JSStringRef string, LoneSurrogates surrogates = LoneSurrogates::Replaced);

private:
    // Left uninitialised: only the bytes a conversion writes are ever touched, so a large string costs the
    // memory its text needs, not the three bytes a character the engine asks room for.
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
