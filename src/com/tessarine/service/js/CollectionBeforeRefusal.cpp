#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace service {
namespace js {

const uint64 CollectionBeforeRefusal::TIME_SHARE;

CollectionBeforeRefusal::CollectionBeforeRefusal(const Host& host)
    : host(host), collections(0), scriptRunsAtCollection(0), refused(false), refusalFrame(0), owed(0), paidAt(0),
      lastFruitlessCost(0) {}

void CollectionBeforeRefusal::payBack(uint64 now) {
    owed -= std::min(owed, now > paidAt ? now - paidAt : 0);
    paidAt = now;
}

bool CollectionBeforeRefusal::mayCollect(uint64 frameNow, uint64 now) {
    const bool scriptMayHaveRun =
        collections == 0 || host.scriptRunning() || host.scriptRuns() != scriptRunsAtCollection;
    if (!scriptMayHaveRun) {
        return false;
    }
    payBack(now);
    // The first refusal of a frame after a frame with one is most likely the game asking again for what it could not
    // have; any other may follow something let go of, and may collect one collection ahead of the debt.
    const bool likeTheLastFrame = refused && refusalFrame + 1 == frameNow;
    return owed <= (likeTheLastFrame ? 0 : lastFruitlessCost * TIME_SHARE);
}

bool CollectionBeforeRefusal::attempt(const std::function<bool()>& allocate) {
    if (allocate()) {
        return true;
    }
    const uint64 frameNow = host.frame();
    const uint64 start = host.microseconds();
    const bool allowed = mayCollect(frameNow, start);
    refused = true;
    refusalFrame = frameNow;
    if (!allowed) {
        return false;
    }
    host.collect();
    ++collections;
    scriptRunsAtCollection = host.scriptRuns();
    const uint64 end = host.microseconds();
    const bool granted = allocate();
    payBack(end);
    if (!granted) {
        lastFruitlessCost = end > start ? end - start : 0;
        owed += lastFruitlessCost * TIME_SHARE;
    }
    return granted;
}

uint64 CollectionBeforeRefusal::getCollectionCount() const {
    return collections;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
