#ifndef COM_TESSARINE_CORE_UTIL_RESOURCEFORWARDCHAIN_H
#define COM_TESSARINE_CORE_UTIL_RESOURCEFORWARDCHAIN_H

#include <string>
#include <vector>

#include "com/tessarine/core/util/Resource.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

/*! One forward being followed: the operation that follows it and the resource it leaves. */
struct ResourceForwardLink {
    const void* manager;
    const char* operation;
    std::string key;
};

/*!
 @class ResourceForwardStep
 Follows the forward of one resource for the life of the object, unless the
 resource is already on this thread's chain of forwards for the same manager
 and operation: then the forward is refused (with a warning) and the resource
 answers for itself.

 A redirected operation runs inside the one that redirected it, so a forward
 that leads back to a resource already on the chain would recurse until the
 stack runs out; the chain lets it be refused instead. The chain is per
 thread, because lookups may run on several threads at once.
*/
class ResourceForwardStep {
public:
    ResourceForwardStep(const void* manager, const char* operation, const std::string& key, const std::string& to);
    ~ResourceForwardStep();

    ResourceForwardStep(const ResourceForwardStep&) = delete;
    ResourceForwardStep& operator=(const ResourceForwardStep&) = delete;

    /*! Whether the forward is to be followed. */
    bool isTaken() const { return taken; }

private:
    bool taken;
};

/*!
 @class ResourceForwardChainPause
 Sets this thread's chain aside while the downloader and the delegate run:
 what they ask of the manager starts new chains, which must not be taken for
 loops of the one that led here.
*/
class ResourceForwardChainPause {
public:
    ResourceForwardChainPause();
    ~ResourceForwardChainPause();

    ResourceForwardChainPause(const ResourceForwardChainPause&) = delete;
    ResourceForwardChainPause& operator=(const ResourceForwardChainPause&) = delete;

private:
    std::vector<ResourceForwardLink> saved;
};

/*!
 The answer of an operation on a declared resource: redirected(to) when the
 resource's forward applies and does not lead back into its own chain (the
 step is held while the redirected operation runs), else own().
*/
template <typename Redirected, typename Own>
auto answerThroughForward(const void* manager, const char* operation, const std::string& key, const Resource& resource,
                          Redirected redirected, Own own) -> decltype(own()) {
    if (resource.forward.applies()) {
        const ResourceForwardStep step(manager, operation, key, resource.forward.to);
        if (step.isTaken()) {
            return redirected(resource.forward.to);
        }
    }
    return own();
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
