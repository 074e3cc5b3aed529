#ifndef COM_TESSARINE_SERVICE_JS_WAITINGROOM_H
#define COM_TESSARINE_SERVICE_JS_WAITINGROOM_H

#include <deque>
#include <functional>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/MemoryBudget.h"
#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class WaitingRoom
 Where a request for the game's memory budget that can wait for its answer
 (a picture's load, whose error is final) waits while the budget has no
 room and CollectionBeforeRefusal allows no collection yet: its admission,
 what it may hold meanwhile, and the pass that answers it.

 - Admission (admit): the request is tried at once
   (CollectionBeforeRefusal::attemptOrWait). GRANTED and REFUSED are
   answered to the caller there; WAIT puts it in the room.
 - What it holds: a request holds only what it could not get again
   (Request::heldBytes: a network body); a file of the game's package holds
   nothing and is read again once granted, a data: URL is decoded again
   from its image's src. What the
   waiting requests hold together stays within a SHARE-th part of the
   budget's limit: a request whose bytes find that full lets go of them
   (Request::letGo) and waits holding nothing, to get them again once it is
   granted (a network body fetched again); one that cannot let go of them
   does not wait, and is answered at once as a canvas is
   (CollectionBeforeRefusal::attempt).
 - The pass (pass, once a frame while requests wait): every waiting request
   is tried again in the order it came, all before any is answered, so that
   no script runs between the tries. The one collection the rule makes for
   the first that may collect (within the debt, or past its
   LONGEST_WAIT_NANOSECONDS) then answers for all: each waiting request is
   answered within that bound of the game's clock, whatever else the game
   asks, and waiting requests add at most about one collection for each
   bound's length, whatever their number. A request is refused only after
   a collection made after it was asked, with nothing let go of since.
   Then the answers are told, in order; an answer's listener may run the
   game's script.
 - A request no longer wanted (Request::wanted false: its image was given
   another src, or ended) leaves at the next pass, unanswered.

 Main thread only; unsynchronised. Holds the budget and the rule by
 reference: both outlive it.
*/
class WaitingRoom {
public:
    /*! What the waiting requests may hold together: a SHARE-th part of the budget's limit. */
    static const uint64 SHARE = 4;

    typedef com::tessarine::core::util::MemoryBudget MemoryBudget;

    /*! A request that can wait. */
    struct Request {
        /*! The bytes it asks of the budget. */
        uint64 bytes = 0;
        /*! What it holds while it waits and could not get again; 0 for what is read again once granted. */
        uint64 heldBytes = 0;
        /*!
         Lets go of what it holds, when the room has no space for it: it then
         waits holding nothing, and gets it again itself once granted. Empty:
         it cannot, and is answered at once instead.
        */
        std::function<void()> letGo;
        /*! False once the request is no longer wanted; empty: always wanted. */
        std::function<bool()> wanted;
        /*!
         Told the answer of a request that waited, once: GRANTED with the
         charge that holds its bytes, or REFUSED with an empty one. A
         request answered by admit is never told.
        */
        std::function<void(CollectionBeforeRefusal::Answer, MemoryBudget::Charge&&)> answered;
    };

    WaitingRoom(MemoryBudget& budget, CollectionBeforeRefusal& rule);
    WaitingRoom(const WaitingRoom&) = delete;
    WaitingRoom& operator=(const WaitingRoom&) = delete;

    /*!
     Tries request at once, into charge: GRANTED or REFUSED is its answer,
     and request is dropped; WAIT puts it in the room, to be answered by a
     later pass (Request::answered).
    */
    CollectionBeforeRefusal::Answer admit(Request request, MemoryBudget::Charge& charge);

    /*! Tries every waiting request again, then tells the answers (see the class). */
    void pass();

    /*! True while no request waits. */
    bool isEmpty() const;
    /*! How many requests wait. */
    size_t getWaitingCount() const;
    /*! What the waiting requests hold together (Request::heldBytes). */
    uint64 getHeldBytes() const;

private:
    struct Waiting {
        Request request;
        CollectionBeforeRefusal::Wait wait;
    };

    MemoryBudget& budget;
    CollectionBeforeRefusal& rule;
    std::deque<Waiting> waiting;
    uint64 held;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
