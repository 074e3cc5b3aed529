#ifndef COM_TESSARINE_CORE_DIMENSION2D_H
#define COM_TESSARINE_CORE_DIMENSION2D_H

#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Dimension2D
 A size: a width and a height in floats. A plain value, copied freely.
*/
class Dimension2D {
public:
    /*! A size of 0 by 0. */
    Dimension2D();
    Dimension2D(float32 width, float32 height);

    /*! True when either side is 0 or less. */
    bool isEmpty() const;

    /*! "(width = 3, height = 4.5)": each side with six significant digits, without trailing zeros. */
    std::string toString() const;

    float32 width;
    float32 height;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
