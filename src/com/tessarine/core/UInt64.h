#ifndef COM_TESSARINE_CORE_UINT64_H
#define COM_TESSARINE_CORE_UINT64_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class UInt64
 A boxed unsigned 64-bit integer.
*/
class UInt64 : public NumberT<uint64> {
    QPLX_CLASS_OBJECT
public:
    explicit UInt64(uint64 value);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
