#ifndef COM_TESSARINE_CORE_INT32_H
#define COM_TESSARINE_CORE_INT32_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Int32
 A boxed signed 32-bit integer.
*/
class Int32 : public NumberT<int32> {
    QPLX_CLASS_OBJECT
public:
    explicit Int32(int32 value);
    static SPInt32 New(int32 value);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
