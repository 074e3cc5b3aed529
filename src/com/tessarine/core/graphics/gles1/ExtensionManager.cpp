#include "com/tessarine/core/graphics/gles1/ExtensionManager.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles1 {

ExtensionManager& ExtensionManager::getInstance() {
    static ExtensionManager* instance = new ExtensionManager();
    return *instance;
}

} // namespace gles1
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
