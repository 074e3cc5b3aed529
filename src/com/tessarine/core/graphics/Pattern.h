#ifndef COM_TESSARINE_CORE_GRAPHICS_PATTERN_H
#define COM_TESSARINE_CORE_GRAPHICS_PATTERN_H

#include "com/tessarine/core/TextureFrame.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class Pattern
 A canvas pattern as a value: the frame it repeats and how. Copies share
 the frame.
*/
class Pattern {
public:
    enum Repetition : int32 { REPEAT = 0, REPEAT_X = 1, REPEAT_Y = 2, NO_REPEAT = 3 };

    /*! No frame, repeat. */
    Pattern();
    Pattern(const SPTextureFrame& frame, int32 repetition);

    SPTextureFrame frame;
    int32 repetition;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
