#ifndef COM_TESSARINE_CORE_GRAPHICS_EXTENSIONLIMITS_H
#define COM_TESSARINE_CORE_GRAPHICS_EXTENSIONLIMITS_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class ExtensionLimits
 The GL limits the OpenGL ES contexts read, the same way on both APIs, from
 the GL context current when they are made: the extension string is logged
 (DEBUG, "Extensions %s"); maxSamples is GL_MAX_SAMPLES where the context
 can make multisampled framebuffers (the APPLE multisample extension, or
 OpenGL ES 3.0 or later on the 2.0 API; 0 otherwise, and for 0 or less),
 maxSuperSampling 8, maxTextureSize GL_MAX_TEXTURE_SIZE (2048 when 0 or
 less). Each API's ExtensionManager is one. Main thread only.
*/
class ExtensionLimits {
public:
    /*! The most multisampling samples: 0 without multisampled framebuffers. */
    int32 getMaxSamples() const { return maxSamples; }
    float32 getMaxSuperSampling() const { return maxSuperSampling; }
    int32 getMaxTextureSize() const { return maxTextureSize; }

    /*! Whether the current GL context's extension string names the extension. */
    static bool hasExtension(const char* name);

protected:
    /*! Reads the limits of the current GL context, which can make multisampled framebuffers or not. */
    explicit ExtensionLimits(bool multisampledFramebuffers);

private:
    int32 maxSamples;
    float32 maxSuperSampling;
    int32 maxTextureSize;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
