#include "com/tessarine/core/graphics/RenderTargetSampling.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

int32 RenderTargetSampling::samples(int32 requested, int32 defaultSamples, int32 maxSamples) {
    int32 samples = requested < 0 ? defaultSamples : requested;
    if (samples >= 2) {
        samples -= samples & 1;
        samples = std::min(samples, std::max(maxSamples, 0));
    }
    return samples;
}

float32 RenderTargetSampling::superSampling(float32 requested, float32 defaultFactor, float32 maxFactor) {
    float32 factor = requested < 0.0f ? defaultFactor : requested;
    if (factor > maxFactor) {
        factor = maxFactor;
    }
    // NaN fails every comparison: it would pass both limits and reach the texture sizes.
    if (!(factor > 0.0f)) {
        factor = 1.0f;
    }
    return factor;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
