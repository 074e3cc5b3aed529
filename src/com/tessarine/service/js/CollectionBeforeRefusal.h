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

 A collection gives something back only when an object became unreachable
 since the last one, and only the game's script lets go of its objects: so
 a refusal forces a collection whenever the script ran since the last one
 (a level that held the whole budget may have dropped it all), and never
 while it did not (nothing can have become garbage). A full collection
 holds the frame for as long as it takes, so it is forced at most once a
 frame: a game asking for more every frame while it holds all it has waits
 one collection a frame, not one a request.

 Main thread only; unsynchronised.
*/
class CollectionBeforeRefusal {
public:
    /*!
     collect makes the engine collect its garbage and finalise it before it
     returns; frame answers the number of the frame that runs; scriptRuns
     answers how many times the game's script was entered so far.
    */
    CollectionBeforeRefusal(const std::function<void()>& collect, const std::function<uint64()>& frame,
                            const std::function<uint64()>& scriptRuns);

    /*!
     allocate(), and when it answers false and a collection is allowed now,
     allocate() again after one. allocate must work its request out anew
     each time: the collection may have ended objects it would name.
    */
    bool attempt(const std::function<bool()>& allocate);

    /*! How many collections were forced. */
    uint64 getCollectionCount() const;

private:
    bool mayCollect(uint64 frameNow, uint64 runsNow) const;

    std::function<void()> collect;
    std::function<uint64()> frame;
    std::function<uint64()> scriptRuns;
    uint64 collections;
    uint64 lastFrame;
    uint64 lastScriptRuns;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
