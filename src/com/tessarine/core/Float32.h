#ifndef COM_TESSARINE_CORE_FLOAT32_H
#define COM_TESSARINE_CORE_FLOAT32_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Float32
 A boxed IEEE 754 single-precision real.
*/
class Float32 : public NumberT<float32> {
    QPLX_CLASS_OBJECT
public:
    explicit Float32(float32 value);
    static SPFloat32 New(float32 value);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
