#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES2_EXTENSIONMANAGER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES2_EXTENSIONMANAGER_H

#include "com/tessarine/core/graphics/ExtensionLimits.h"
#include "com/tessarine/core/graphics/gles2/MultisampleCalls.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

/*!
 @class ExtensionManager
 The OpenGL ES 2.0 limits the 2D context reads, taken once from the GL context
 current when the manager is first asked for, and the calls that make and
 resolve its multisampled render targets. Main thread only.
*/
class ExtensionManager : public ExtensionLimits {
public:
    /*! The process's manager, made on first use (with a current GL context) and kept until exit. */
    static ExtensionManager& getInstance();

    const MultisampleCalls& getMultisampleCalls() const { return multisampleCalls; }

private:
    explicit ExtensionManager(const MultisampleCalls& calls);

    MultisampleCalls multisampleCalls;
};

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
