/*
 * Keeps a per-thread stack of the forwards being followed, so that one leading back to a link
 * already on it is refused instead of looping. A step pushes its link and pops the last one when
 * it ends, so steps must end in the reverse order of their start.
 */
#include "com/tessarine/core/util/ResourceForwardChain.h"

#include <cstring>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

namespace {

/*! The forwards this thread is following right now, outermost first. */
thread_local std::vector<ResourceForwardLink> forwardChain;

} // namespace

ResourceForwardStep::ResourceForwardStep(const void* manager, const char* operation, const std::string& key,
                                         const std::string& to)
    : taken(false) {
    for (const ResourceForwardLink& link : forwardChain) {
        // If a forwards to b and b to a, both are pushed; the second a then matches the first
        // link, and taken stays false so that its destructor pops nothing.
        if (link.manager == manager && std::strcmp(link.operation, operation) == 0 && link.key == key) {
            QPLX_LOG_WARNING("The forward of resource '%s' to '%s' leads back into its own chain of forwards, so it "
                             "does not apply",
                             key, to);
            return;
        }
    }
    forwardChain.push_back(ResourceForwardLink{manager, operation, key});
    taken = true;
}

ResourceForwardStep::~ResourceForwardStep() {
    if (taken) {
        forwardChain.pop_back();
    }
}

// The swap sets the thread's chain aside, so steps taken during the pause are not compared with
// it.
ResourceForwardChainPause::ResourceForwardChainPause() {
    saved.swap(forwardChain);
}

ResourceForwardChainPause::~ResourceForwardChainPause() {
    forwardChain.swap(saved);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
