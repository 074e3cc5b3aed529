#ifndef COM_TESSARINE_CORE_INT8_H
#define COM_TESSARINE_CORE_INT8_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Int8
 A boxed signed 8-bit integer.
*/
class Int8 : public NumberT<int8> {
    QPLX_CLASS_OBJECT
public:
    explicit Int8(int8 value);
};

typedef std::shared_ptr<Int8> SPInt8;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
