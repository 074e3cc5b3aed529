#include "com/tessarine/service/js/core/JSAudio.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

void JSAudio::addForceMusic(const std::string&) {
    // Every sound is played the same way here: there is nothing to force.
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
