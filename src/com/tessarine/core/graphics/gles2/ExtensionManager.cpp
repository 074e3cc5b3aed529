#include "com/tessarine/core/graphics/gles2/ExtensionManager.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

ExtensionManager& ExtensionManager::getInstance() {
    static ExtensionManager* instance = new ExtensionManager();
    return *instance;
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
