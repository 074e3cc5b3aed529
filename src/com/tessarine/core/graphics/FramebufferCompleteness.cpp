/*
 * Packs a render target's make-up into a number and remembers which numbers GL reported complete,
 * so that askStatus is skipped for those.
 */
#include "com/tessarine/core/graphics/FramebufferCompleteness.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

uint32 FramebufferCompleteness::configuration(int32 samples, bool depthStencil) {
    // Counts below 2 share one key: 0 and 1 samples both give 2, or 3 with depth and stencil; 4
    // samples with them give 9.
    const uint32 sampleCount = static_cast<uint32>(std::max<int32>(samples, 1) & 0xFFFF);
    return sampleCount << 1 | (depthStencil ? 1u : 0u);
}

uint32 FramebufferCompleteness::status(uint32 configuration, uint32 complete,
                                       const std::function<uint32()>& askStatus) {
    if (completeConfigurations.count(configuration) != 0) {
        return complete;
    }
    const uint32 answer = askStatus();
    if (answer == complete) {
        completeConfigurations.insert(configuration);
    }
    return answer;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
