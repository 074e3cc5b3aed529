#include "com/tessarine/core/graphics/Pattern.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

Pattern::Pattern() : repetition(REPEAT) {
}

Pattern::Pattern(const SPTextureFrame& frame, int32 repetition) : frame(frame), repetition(repetition) {
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
