#include "platform/GLProcAddress.h"

namespace platform {

namespace {

// A context is current on one thread at a time, so its loader is the thread's.
thread_local GLProcAddressLoader currentLoader = nullptr;

} // namespace

void* getGLProcAddress(const char* name) {
    if (currentLoader == nullptr || name == nullptr) {
        return nullptr;
    }
    return currentLoader(name);
}

void setCurrentGLProcAddressLoader(GLProcAddressLoader loader) {
    currentLoader = loader;
}

} // namespace platform
