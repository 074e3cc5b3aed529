#include "com/tessarine/core/framework/ModuleContext.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_CLASS(com::tessarine::core::framework::ModuleContext)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ModuleContext::ModuleContext() : initialized(false) {
}

// The owner ends a context before dropping it; the pointers simply go.
ModuleContext::~ModuleContext() = default;

void ModuleContext::init(const SPApplicationContext& applicationContext, const SPDictionary& data) {
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized ModuleContext");
    }
    if (!applicationContext) {
        QPLX_THROW(NullPointerException, "The given application context cannot be null");
    }
    this->applicationContext = applicationContext;
    this->data = data;
    initialized = true;
}

void ModuleContext::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to end a non initialized ModuleContext");
    }
    // The pointers stay until the context is destroyed: a later init replaces them.
    initialized = false;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
