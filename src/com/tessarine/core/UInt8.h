#ifndef COM_TESSARINE_CORE_UINT8_H
#define COM_TESSARINE_CORE_UINT8_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class UInt8
 A boxed unsigned 8-bit integer.
*/
class UInt8 : public NumberT<uint8> {
    QPLX_CLASS_OBJECT
public:
    explicit UInt8(uint8 value);
};

typedef std::shared_ptr<UInt8> SPUInt8;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
