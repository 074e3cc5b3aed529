#ifndef COM_TESSARINE_CORE_BOOLEAN_H
#define COM_TESSARINE_CORE_BOOLEAN_H

#include <string>

#include "com/tessarine/core/NumberT.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Boolean
 A boxed truth value.
*/
class Boolean : public NumberT<bool> {
    QPLX_CLASS_OBJECT
public:
    explicit Boolean(bool value);
    static SPBoolean New(bool value);
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
