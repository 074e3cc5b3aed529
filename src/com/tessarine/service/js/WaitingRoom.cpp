#include "com/tessarine/service/js/WaitingRoom.h"

#include <exception>
#include <utility>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

const uint64 WaitingRoom::SHARE;

WaitingRoom::WaitingRoom(MemoryBudget& budget, CollectionBeforeRefusal& rule) : budget(budget), rule(rule), held(0) {
}

CollectionBeforeRefusal::Answer WaitingRoom::admit(Request request, MemoryBudget::Charge& charge) {
    const uint64 bytes = request.bytes;
    const auto take = [this, bytes, &charge] { return budget.take(bytes, charge); };
    // Followed on each request: the budget's limit may change while the game runs.
    const bool roomToWait = held + request.heldBytes <= budget.getLimit() / SHARE;
    // What finds no room to wait with its bytes may still wait without them, when it can get them again.
    const bool waitsEmptyHanded = !roomToWait && static_cast<bool>(request.letGo);
    Waiting entry{std::move(request), CollectionBeforeRefusal::Wait()};
    const CollectionBeforeRefusal::Answer answer = rule.attemptOrWait(take, entry.wait, roomToWait || waitsEmptyHanded);
    if (answer == CollectionBeforeRefusal::Answer::WAIT) {
        if (waitsEmptyHanded) {
            entry.request.letGo();
            entry.request.heldBytes = 0;
        }
        held += entry.request.heldBytes;
        waiting.push_back(std::move(entry));
    }
    return answer;
}

void WaitingRoom::pass() {
    struct Told {
        Request request;
        CollectionBeforeRefusal::Answer answer;
        MemoryBudget::Charge charge;
    };
    std::deque<Waiting> trying;
    trying.swap(waiting);
    std::vector<Told> told;
    for (Waiting& entry : trying) {
        bool wanted = true;
        try {
            wanted = !entry.request.wanted || entry.request.wanted();
        } catch (...) {
            wanted = false;
        }
        if (!wanted) {
            held -= entry.request.heldBytes;
            continue;
        }
        MemoryBudget::Charge charge;
        const uint64 bytes = entry.request.bytes;
        const CollectionBeforeRefusal::Answer answer =
            rule.attemptOrWait([this, bytes, &charge] { return budget.take(bytes, charge); }, entry.wait, true);
        if (answer == CollectionBeforeRefusal::Answer::WAIT) {
            waiting.push_back(std::move(entry));
            continue;
        }
        held -= entry.request.heldBytes;
        told.push_back(Told{std::move(entry.request), answer, std::move(charge)});
    }
    // Only now may the game's script run: an answer's listener may let go of what a later try would have found.
    for (Told& answer : told) {
        try {
            if (answer.request.answered) {
                answer.request.answered(answer.answer, std::move(answer.charge));
            }
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception answering a waiting request: %s", failure.what());
        } catch (...) {
            QPLX_LOG_ERROR_MODULE("JS", "Native Exception answering a waiting request: unknown");
        }
    }
}

bool WaitingRoom::isEmpty() const {
    return waiting.empty();
}

size_t WaitingRoom::getWaitingCount() const {
    return waiting.size();
}

uint64 WaitingRoom::getHeldBytes() const {
    return held;
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
