#ifndef COM_TESSARINE_CORE_GRAPHICS_FRAMEBUFFERCOMPLETENESS_H
#define COM_TESSARINE_CORE_GRAPHICS_FRAMEBUFFERCOMPLETENESS_H

#include <functional>
#include <set>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class FramebufferCompleteness
 Which configurations of render target GL found complete. Asking GL whether
 a framebuffer is complete costs about as much as making the target, and a
 configuration (what is attached: the colour texture or a multisampled
 colour buffer of a sample count, a depth and stencil buffer or none)
 complete once is complete whenever it is made again at a size GL allows.
 So GL is asked once per configuration, and again each time while the
 answer is no.

 Main thread only (the GL thread).
*/
class FramebufferCompleteness {
public:
    /*! The configuration of a target of samples (below 2: none) with or without a depth and stencil buffer. */
    static uint32 configuration(int32 samples, bool depthStencil);

    /*!
     askStatus's answer (GL's status of the bound framebuffer), or complete
     without asking when configuration was found complete before; an answer
     of complete is remembered.
    */
    uint32 status(uint32 configuration, uint32 complete, const std::function<uint32()>& askStatus);

private:
    std::set<uint32> completeConfigurations;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
