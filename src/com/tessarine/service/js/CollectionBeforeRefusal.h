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

 A full collection holds the frame for as long as it takes, so it is
 forced at most once a frame; and after one that gave nothing back (the
 game holds all it has), the next waits twice as many frames as the last
 wait, up to maxWaitFrames, so that a game asking for more every frame
 cannot stall every frame. A collection that gives bytes back allows the
 next one in the next frame.

 Main thread only; unsynchronised.
*/
class CollectionBeforeRefusal {
public:
    /*! The most frames that pass between two forced collections that give nothing back. */
    static const uint64 maxWaitFrames = 64;

    /*!
     collect makes the engine collect its garbage and finalise it before it
     returns; frame answers the number of the frame that runs; used answers
     the bytes the budget holds.
    */
    CollectionBeforeRefusal(const std::function<void()>& collect, const std::function<uint64()>& frame,
                            const std::function<uint64()>& used);

    /*!
     allocate(), and when it answers false and a collection is allowed now,
     allocate() again after one. allocate must work its request out anew
     each time: the collection may have ended objects it would name.
    */
    bool attempt(const std::function<bool()>& allocate);

    /*! How many collections were forced. */
    uint64 getCollectionCount() const;

private:
    bool mayCollect(uint64 frameNow) const;

    std::function<void()> collect;
    std::function<uint64()> frame;
    std::function<uint64()> used;
    uint64 collections;
    uint64 lastFrame;
    uint64 wait;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
