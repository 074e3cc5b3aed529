#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace service {
namespace js {

const uint64 CollectionBeforeRefusal::maxWaitFrames;

CollectionBeforeRefusal::CollectionBeforeRefusal(const std::function<void()>& collect,
                                                 const std::function<uint64()>& frame,
                                                 const std::function<uint64()>& used)
    : collect(collect), frame(frame), used(used), collections(0), lastFrame(0), wait(1) {}

bool CollectionBeforeRefusal::mayCollect(uint64 frameNow) const {
    return collections == 0 || frameNow >= lastFrame + wait;
}

bool CollectionBeforeRefusal::attempt(const std::function<bool()>& allocate) {
    if (allocate()) {
        return true;
    }
    const uint64 frameNow = frame();
    if (!mayCollect(frameNow)) {
        return false;
    }
    const uint64 before = used();
    collect();
    ++collections;
    lastFrame = frameNow;
    wait = used() < before ? 1 : std::min(wait * 2, maxWaitFrames);
    return allocate();
}

uint64 CollectionBeforeRefusal::getCollectionCount() const {
    return collections;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
