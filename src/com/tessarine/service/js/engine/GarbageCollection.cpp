#include "com/tessarine/service/js/engine/GarbageCollection.h"

// Exported by the engine library, not declared by its installed headers: a synchronous full collection that sweeps
// the heap before it returns, so that finalizers have run.
extern "C" JS_EXPORT void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

void collectGarbageNow(JSContextRef ctx) {
    if (ctx != nullptr) {
        JSSynchronousGarbageCollectForDebugging(ctx);
    }
}

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
