/*
 * Gives a resource and its forward their starting values, and decides from the forward's cron
 * expressions whether the redirection holds at this moment.
 */
#include "com/tessarine/core/util/Resource.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

Resource::Forward::Forward() : platform(-1) {
}

bool Resource::Forward::applies() const {
    return Cron::matchesNow(when);
}

Resource::Resource(const std::string& id, Package* package, bool remote)
    : package(package), id(id), storage(io::FileSystem::APP_STORAGE), remote(remote) {
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
