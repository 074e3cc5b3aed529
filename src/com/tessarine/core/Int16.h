#ifndef COM_TESSARINE_CORE_INT16_H
#define COM_TESSARINE_CORE_INT16_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Int16
 A boxed signed 16-bit integer.
*/
class Int16 : public NumberT<int16> {
    QPLX_CLASS_OBJECT
public:
    explicit Int16(int16 value);
};

typedef std::shared_ptr<Int16> SPInt16;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
