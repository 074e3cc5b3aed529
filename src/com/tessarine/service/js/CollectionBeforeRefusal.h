#ifndef COM_TESSARINE_SERVICE_JS_COLLECTIONBEFOREREFUSAL_H
#define COM_TESSARINE_SERVICE_JS_COLLECTIONBEFOREREFUSAL_H

#include <functional>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class CollectionBeforeRefusal
 Lets an allocation that the game's memory budget refuses try once more
 after the script engine collected its garbage: the budget counts the
 canvases and pictures that scripts dropped until their objects are
 finalised, which the engine, blind to their native bytes, may put off for
 long.

 Only a full collection finds an object that was alive at the last one and
 has been dropped since (the engine's cheaper collections look at new
 objects only), and nothing tells when the script drops one: a level held
 in an array is let go of by one store. So a game asking once a frame after
 it let go of its level looks just like a game asking every frame for what
 it cannot have, and whether a collection can give anything back is known
 only by collecting, which holds the frame for as long as marking every live
 object takes (a tenth of a second at a few million). Only what collections
 cost tells the two apart, and that cost is measured on the game's clock
 (Host::nanoseconds), so that what a game is granted follows from what it
 did and from that clock alone:

 - Nothing can have been dropped unless the game's script ran since the
   last collection: a request the script makes (it runs between any two of
   its calls into the host), one after the host entered the script again,
   or one after the end of the run in which the last collection was made.
 - A collection after which the request is granted was worth what it cost,
   whatever it cost, and limits nothing that follows.
 - A collection after which the request is still refused bought nothing: the
   time it took is a debt, paid back at one part in TIME_SHARE of the time
   that passes, so that such collections take at most about one part in
   TIME_SHARE of the game's time. A game refused every frame while it holds
   all it has runs at nearly the speed of one that is not, whether a
   collection takes a tenth of a millisecond or a tenth of a second.
 - A refusal like the last one (the first of a frame that follows a frame
   whose refusal stood: a game asking every frame for what it cannot have)
   collects while the debt is within ALLOWANCE_NANOSECONDS. A game refused
   every frame spends it once, in its first frames, and from then on
   collects as often as the pay-back allows. Any other refusal (a later one
   in the same frame, or the first after a frame without a refusal) may be
   the game asking anew after it let go of something, and collects while
   the debt is at most one collection beyond the allowance, which asking
   once every frame never spends. A game that asks twice in a frame, or
   again after a frame without asking, spends it when that collection
   gives nothing back, and no refusal collects until the pay-back brings
   the debt back within it.

 Headless, the game's clock is virtual and stands still within a frame: a
 collection costs nothing on it, so every request made after the script ran
 collects before it is refused, up to MOST_FRUITLESS_A_FRAME fruitless ones
 a frame, and a run is the same every time (a hostile game's frames then
 take as long as those collections in real time, not in the game's). In a
 window the clock is the system's: a level dropped and asked for in the
 frame of a refusal, or after a frame without one, gets its canvases at
 once while the collection beyond the allowance is unspent (see below);
 so does one asked for at the start of a frame that follows refused
 ones while their collections' debt is within the allowance. Each refused
 frame adds about TIME_SHARE - 1 times its collection less the frame's
 length, so at 60 frames a second that holds for the first 36 refused frames
 with a heap collected in 3 ms, 8 with one collected in 10 ms and only the
 first with a tenth of a second. Past it, such a level's first request is
 refused without a collection (its next, in the same frame, collects) and a
 level asked for once a frame may wait until the debt is back within the
 allowance, at most about TIME_SHARE times the length of one collection
 (nearly two seconds at 3 million live objects). That first request is just
 like the refusals before it: collecting for it would collect as often for
 a game refused every frame. A level dropped once the collection beyond the
 allowance was spent waits alike, in whichever frame it asks: the request
 that spent it looked just like one made after a level was let go of.
 A picture, whose refusal is final, waits
 instead (attemptOrWait), but not for longer than LONGEST_WAIT_NANOSECONDS of
 the game's clock: past it, it collects whatever the debt, within the
 frame's fruitless collections, and is refused only when that collection,
 or one made later with nothing let go of since, leaves no room. Waiting
 pictures are tried together each frame (WaitingRoom), so the collection
 of the first overdue one answers every picture waiting then: a game
 refused every frame still gets every picture answered within that bound,
 and waiting pictures add at most about one collection for each
 LONGEST_WAIT_NANOSECONDS, whatever their number. One that finds no room to
 wait (its host bounds what waiting pictures hold) is answered as attempt
 answers.

 Main thread only; unsynchronised.
*/
class CollectionBeforeRefusal {
public:
    /*!
     The time fruitless collections take is paid back at one part in
     TIME_SHARE of the time that passes.
    */
    static const uint64 TIME_SHARE = 16;
    /*!
     The debt a refusal like the last one may still collect under: a second
     of the game's clock, so that a game refused for a few frames and then
     letting go of its level collects as often as it asks while its
     collections are short (a few milliseconds each), and a game refused
     every frame spends that second's sixteenth only once.
    */
    static const uint64 ALLOWANCE_NANOSECONDS = 1000000000;
    /*!
     The most collections a frame makes that give nothing back, whatever the
     clock says: headless it stands still within a frame, and a game asking
     a thousand times a frame would otherwise collect a thousand times. Two
     let a level dropped after a refusal in its frame collect again.
    */
    static const uint32 MOST_FRUITLESS_A_FRAME = 2;
    /*!
     The longest a request that waits (attemptOrWait) is kept from its answer
     by the debt: a second of the game's clock, which a preloader waiting for
     a level's pictures can bear, whatever else the game asks meanwhile.
    */
    static const uint64 LONGEST_WAIT_NANOSECONDS = 1000000000;

    /*!
     What a request that waits carries from one attemptOrWait to the next:
     a new Wait before the first.
    */
    struct Wait {
        bool started = false;
        /*! The game's clock when the request was first made. */
        uint64 since = 0;
    };

    /*! What the collections are made with. */
    struct Host {
        /*! Makes the engine collect its garbage and finalise it before it returns. */
        std::function<void()> collect;
        /*! The number of the frame that runs. */
        std::function<uint64()> frame;
        /*! How many times the host entered the game's script so far. */
        std::function<uint64()> scriptRuns;
        /*! True while the game's script runs (the request is one of its calls). */
        std::function<bool()> scriptRunning;
        /*!
         The game's clock, in nanoseconds, never going backwards: the frame
         clock, which a headless run holds still within a frame.
        */
        std::function<uint64()> nanoseconds;
    };

    explicit CollectionBeforeRefusal(const Host& host);

    /*! What a request that may wait for its answer is told (attemptOrWait). */
    enum class Answer {
        /*! allocate() answered true. */
        GRANTED,
        /*!
         allocate() answered false after a collection made for it, or when
         the script can have dropped nothing since the last collection (a
         collection now would leave it as that one did).
        */
        REFUSED,
        /*!
         allocate() answered false and the rule allows no collection now:
         the request is to be made again in a later frame.
        */
        WAIT,
    };

    /*!
     allocate(), and when it answers false and a collection is allowed now,
     allocate() again after one. allocate must work its request out anew
     each time: the collection may have ended objects it would name.
    */
    bool attempt(const std::function<bool()>& allocate);

    /*!
     attempt(allocate) for a request that can wait for its answer, as a
     picture's load can stay pending where a canvas must answer at once:
     where attempt would refuse because the rule allows no collection now
     (the debt, or the frame's fruitless collections), it answers WAIT and
     notes no refusal, and the caller asks again in a later frame, until a
     collection has been made for it.

     wait is the request's own, kept by the caller between attempts. Once
     the request has waited LONGEST_WAIT_NANOSECONDS of the game's clock,
     the debt no longer holds it back: it collects unless the frame's
     fruitless collections are spent, and then waits for the next frame. It
     is refused only after a collection made after the script last ran (so
     after it was asked, or with nothing let go of since), never by one the
     game may have let go of room after. Requests that wait are to be tried
     together, with no script run between them (WaitingRoom::pass): the
     collection made for the first overdue one then answers them all, so
     that waiting requests add at most about one collection for each
     LONGEST_WAIT_NANOSECONDS, whatever their number. A request whose
     caller has no room to keep it waiting (roomToWait false) is answered
     as attempt answers, GRANTED or REFUSED.
    */
    Answer attemptOrWait(const std::function<bool()>& allocate, Wait& wait, bool roomToWait = true);

    /*! How many collections were forced. */
    uint64 getCollectionCount() const;

private:
    // How a request is answered when the rule allows no collection for it now.
    struct Patience {
        // The request may be answered WAIT instead of REFUSED.
        bool mayWait;
        // The debt does not keep it from a collection, only the frame's fruitless ones do.
        bool overdue;
    };

    Answer answer(const std::function<bool()>& allocate, Patience patience);
    bool scriptMayHaveDropped() const;
    bool fruitlessSpent(uint64 frameNow) const;
    bool withinAllowance(uint64 frameNow, uint64 now);
    void payBack(uint64 now);
    void noteRefusal(uint64 frameNow);

    Host host;
    uint64 collections;
    uint64 scriptRunsAtCollection;
    // The last collection was made while the script ran: the rest of that run followed it.
    bool collectedInScriptRun;
    // The frame of the latest refusal that stood, once there was one.
    bool refused;
    uint64 refusalFrame;
    // The game time, in nanoseconds, still owed for fruitless collections (TIME_SHARE for each nanosecond they
    // took), when it was last paid down, and what the last fruitless collection took.
    uint64 owed;
    uint64 paidAt;
    uint64 lastFruitlessCost;
    // The frame of the latest fruitless collection, and how many that frame made.
    uint64 fruitlessFrame;
    uint32 fruitlessInFrame;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
