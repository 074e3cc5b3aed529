#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

CollectionBeforeRefusal::CollectionBeforeRefusal(const std::function<void()>& collect,
                                                 const std::function<uint64()>& frame,
                                                 const std::function<uint64()>& scriptRuns)
    : collect(collect), frame(frame), scriptRuns(scriptRuns), collections(0), lastFrame(0), lastScriptRuns(0) {}

bool CollectionBeforeRefusal::mayCollect(uint64 frameNow, uint64 runsNow) const {
    return collections == 0 || (frameNow != lastFrame && runsNow != lastScriptRuns);
}

bool CollectionBeforeRefusal::attempt(const std::function<bool()>& allocate) {
    if (allocate()) {
        return true;
    }
    const uint64 frameNow = frame();
    const uint64 runsNow = scriptRuns();
    if (!mayCollect(frameNow, runsNow)) {
        return false;
    }
    collect();
    ++collections;
    lastFrame = frameNow;
    lastScriptRuns = runsNow;
    return allocate();
}

uint64 CollectionBeforeRefusal::getCollectionCount() const {
    return collections;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
