#ifndef COM_TESSARINE_CORE_UINT32_H
#define COM_TESSARINE_CORE_UINT32_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class UInt32
 A boxed unsigned 32-bit integer.
*/
class UInt32 : public NumberT<uint32> {
    QPLX_CLASS_OBJECT
public:
    explicit UInt32(uint32 value);
    static SPUInt32 New(uint32 value);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
