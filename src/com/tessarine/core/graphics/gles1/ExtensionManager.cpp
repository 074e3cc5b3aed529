#include "com/tessarine/core/graphics/gles1/ExtensionManager.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

// OpenGL ES 1.1 multisamples only through the APPLE extension.
ExtensionManager::ExtensionManager() : ExtensionLimits(hasExtension("GL_APPLE_framebuffer_multisample")) {
}

ExtensionManager& ExtensionManager::getInstance() {
    static ExtensionManager* instance = new ExtensionManager();
    return *instance;
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
