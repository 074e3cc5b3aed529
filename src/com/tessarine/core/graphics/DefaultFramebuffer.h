#ifndef COM_TESSARINE_CORE_GRAPHICS_DEFAULTFRAMEBUFFER_H
#define COM_TESSARINE_CORE_GRAPHICS_DEFAULTFRAMEBUFFER_H

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class DefaultFramebuffer
 The screen as the platform GL context (Application::getGLContext) has it,
 for the OpenGL ES contexts that draw into it.
*/
class DefaultFramebuffer {
public:
    /*! The framebuffer asked for, or the platform's default one (0 without a GL context) for -1. */
    static int32 resolve(int32 framebuffer);

    /*! The platform GL context's backing size in pixels; the fallback size without a GL context. */
    static void backingSize(uint32 fallbackWidth, uint32 fallbackHeight, uint32& width, uint32& height);
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
