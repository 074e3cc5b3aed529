#ifndef COM_TESSARINE_CORE_INPUT_INPUT_H
#define COM_TESSARINE_CORE_INPUT_INPUT_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class Input
 The touch and gesture hub that the platform feeds. Only its type is needed
 so far; its touches, listeners and operations come with touch input.
*/
class Input : public Object {
    QPLX_CLASS_OBJECT
protected:
    Input();
};

typedef std::shared_ptr<Input> SPInput;

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com

#endif
