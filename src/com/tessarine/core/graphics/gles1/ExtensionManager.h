#ifndef COM_TESSARINE_CORE_GRAPHICS_GLES1_EXTENSIONMANAGER_H
#define COM_TESSARINE_CORE_GRAPHICS_GLES1_EXTENSIONMANAGER_H

#include "com/tessarine/core/graphics/ExtensionLimits.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

/*!
 @class ExtensionManager
 The OpenGL ES 1.1 limits the 2D context reads, taken once from the GL context
 current when the manager is first asked for. Main thread only.
*/
class ExtensionManager : public ExtensionLimits {
public:
    /*! The process's manager, made on first use (with a current GL context) and kept until exit. */
    static ExtensionManager& getInstance();

private:
    ExtensionManager();
};

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
