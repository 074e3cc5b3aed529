#include "com/tessarine/core/graphics/gles2/ExtensionManager.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {
namespace gles2 {

ExtensionManager::ExtensionManager(const MultisampleCalls& calls)
    : ExtensionLimits(calls.isAvailable()), multisampleCalls(calls) {
}

ExtensionManager& ExtensionManager::getInstance() {
    static ExtensionManager* instance = new ExtensionManager(MultisampleCalls());
    return *instance;
}

} // namespace gles2
} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
