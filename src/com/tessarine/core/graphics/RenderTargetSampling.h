#ifndef COM_TESSARINE_CORE_GRAPHICS_RENDERTARGETSAMPLING_H
#define COM_TESSARINE_CORE_GRAPHICS_RENDERTARGETSAMPLING_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class RenderTargetSampling
 The multisampling and supersampling a render target is made with, from what
 its options ask for, the defaults and the GL limits.
*/
class RenderTargetSampling {
public:
    /*!
     The sample count: requested, or the default when negative; 2 or more is rounded down to even and limited to
     maxSamples (0 where the GL has no multisampled framebuffers).
    */
    static int32 samples(int32 requested, int32 defaultSamples, int32 maxSamples);

    /*! The supersampling factor: requested, or the default when negative; at most maxFactor; 0 or less, or NaN, is 1. */
    static float32 superSampling(float32 requested, float32 defaultFactor, float32 maxFactor);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
