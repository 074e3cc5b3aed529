#ifndef COM_TESSARINE_CORE_INT64_H
#define COM_TESSARINE_CORE_INT64_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Int64
 A boxed signed 64-bit integer.
*/
class Int64 : public NumberT<int64> {
    QPLX_CLASS_OBJECT
public:
    explicit Int64(int64 value);
    /*! Parses text; throws NumberFormatException and makes no box. */
    explicit Int64(const std::string& text);
    static SPInt64 New(const std::string& text);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
