#ifndef COM_TESSARINE_CORE_FLOAT64_H
#define COM_TESSARINE_CORE_FLOAT64_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Float64
 A boxed IEEE 754 double-precision real.
*/
class Float64 : public NumberT<float64> {
    QPLX_CLASS_OBJECT
public:
    explicit Float64(float64 value);
    /*! Parses text; throws NumberFormatException and makes no box. */
    explicit Float64(const std::string& text);
    static SPFloat64 New(float64 value);
    static SPFloat64 New(const std::string& text);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
