#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <algorithm>

namespace com {
namespace tessarine {
namespace service {
namespace js {

const uint64 CollectionBeforeRefusal::TIME_SHARE;
const uint64 CollectionBeforeRefusal::ALLOWANCE_NANOSECONDS;
const uint32 CollectionBeforeRefusal::MOST_FRUITLESS_A_FRAME;
const uint64 CollectionBeforeRefusal::LONGEST_WAIT_NANOSECONDS;

CollectionBeforeRefusal::CollectionBeforeRefusal(const Host& host)
    : host(host), collections(0), scriptRunsAtCollection(0), collectedInScriptRun(false), refused(false),
      refusalFrame(0), owed(0), paidAt(0), lastFruitlessCost(0), fruitlessFrame(0), fruitlessInFrame(0) {
}

void CollectionBeforeRefusal::payBack(uint64 now) {
    owed -= std::min(owed, now > paidAt ? now - paidAt : 0);
    paidAt = now;
}

bool CollectionBeforeRefusal::scriptMayHaveDropped() const {
    return collections == 0 || collectedInScriptRun || host.scriptRunning() ||
           host.scriptRuns() != scriptRunsAtCollection;
}

bool CollectionBeforeRefusal::fruitlessSpent(uint64 frameNow) const {
    return fruitlessFrame == frameNow && fruitlessInFrame >= MOST_FRUITLESS_A_FRAME;
}

bool CollectionBeforeRefusal::withinAllowance(uint64 frameNow, uint64 now) {
    payBack(now);
    // The first refusal of a frame after a frame whose refusal stood is most likely the game asking again for what it
    // could not have: it collects within the allowance. Any other may follow something let go of, and may collect
    // one collection beyond it.
    const bool likeTheLastFrame = refused && refusalFrame + 1 == frameNow;
    return owed <= ALLOWANCE_NANOSECONDS + (likeTheLastFrame ? 0 : lastFruitlessCost * TIME_SHARE);
}

void CollectionBeforeRefusal::noteRefusal(uint64 frameNow) {
    refused = true;
    refusalFrame = frameNow;
}

bool CollectionBeforeRefusal::attempt(const std::function<bool()>& allocate) {
    return answer(allocate, Patience{false, false}) == Answer::GRANTED;
}

CollectionBeforeRefusal::Answer CollectionBeforeRefusal::attemptOrWait(const std::function<bool()>& allocate,
                                                                       Wait& wait, bool roomToWait) {
    const uint64 now = host.nanoseconds();
    if (!wait.started) {
        wait.started = true;
        wait.since = now;
    }
    if (!roomToWait) {
        return answer(allocate, Patience{false, false});
    }
    // Past the bound the debt no longer holds it back. A collection made meanwhile does not answer for it: the game
    // may have let go of something since. Waiting requests tried together (WaitingRoom) share the one collection the
    // first overdue one makes, and all that waited then are answered by it.
    const bool overdue = now - std::min(now, wait.since) >= LONGEST_WAIT_NANOSECONDS;
    return answer(allocate, Patience{true, overdue});
}

CollectionBeforeRefusal::Answer CollectionBeforeRefusal::answer(const std::function<bool()>& allocate,
                                                                Patience patience) {
    if (allocate()) {
        return Answer::GRANTED;
    }
    const uint64 frameNow = host.frame();
    const uint64 start = host.nanoseconds();
    // With nothing dropped since the last collection, a collection now would leave the request as that one did.
    if (!scriptMayHaveDropped()) {
        noteRefusal(frameNow);
        return Answer::REFUSED;
    }
    // Paid down whether or not the debt decides: an overdue request's collection adds to what is then owed.
    const bool allowed = withinAllowance(frameNow, start);
    if (fruitlessSpent(frameNow) || !(allowed || patience.overdue)) {
        // A request that waits is not refused: the game saw no refusal that a later request might repeat.
        if (patience.mayWait) {
            return Answer::WAIT;
        }
        noteRefusal(frameNow);
        return Answer::REFUSED;
    }
    host.collect();
    ++collections;
    scriptRunsAtCollection = host.scriptRuns();
    collectedInScriptRun = host.scriptRunning();
    const uint64 end = host.nanoseconds();
    const bool granted = allocate();
    payBack(end);
    if (granted) {
        return Answer::GRANTED;
    }
    lastFruitlessCost = end > start ? end - start : 0;
    owed += lastFruitlessCost * TIME_SHARE;
    fruitlessInFrame = fruitlessFrame == frameNow ? fruitlessInFrame + 1 : 1;
    fruitlessFrame = frameNow;
    noteRefusal(frameNow);
    return Answer::REFUSED;
}

uint64 CollectionBeforeRefusal::getCollectionCount() const {
    return collections;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
