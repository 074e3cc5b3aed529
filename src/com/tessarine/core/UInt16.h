#ifndef COM_TESSARINE_CORE_UINT16_H
#define COM_TESSARINE_CORE_UINT16_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class UInt16
 A boxed unsigned 16-bit integer.
*/
class UInt16 : public NumberT<uint16> {
    QPLX_CLASS_OBJECT
public:
    explicit UInt16(uint16 value);
};

typedef std::shared_ptr<UInt16> SPUInt16;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
