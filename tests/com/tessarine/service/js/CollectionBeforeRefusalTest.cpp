#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <gtest/gtest.h>

using com::tessarine::service::js::CollectionBeforeRefusal;

namespace {

// A budget of 10 bytes, some held by live objects and some by garbage, which a collection gives back.
struct Heap {
    uint64 live = 0;
    uint64 garbage = 0;
    uint64 frame = 0;
    uint64 scriptRuns = 0;
    static const uint64 limit = 10;
};

} // namespace

// Games asking each frame: a collection is forced only before a refusal, at most once a frame, and only when the
// script ran since the last one; a level that let go of all it held is granted at once, however long it was refused.
TEST(CollectionBeforeRefusalTest, CollectsBeforeARefusalOnceAFrameWhenTheScriptMayHaveDroppedSomething) {
    const struct Case {
        const char* name;
        uint64 startLive;
        int requestsPerFrame;
        uint64 bytes;
        bool keeps;    // the game keeps what it was granted; else drops it by the next frame
        bool script;   // the script runs each frame
        int dropFrame; // the frame whose script first drops all the game held, or -1
        int frames;
        int grants;
        uint64 collections;
    } cases[] = {
        {"the whole budget made and dropped a frame", 0, 1, 10, false, true, -1, 100, 100, 99},
        {"two halves made and dropped a frame", 0, 2, 5, false, true, -1, 100, 200, 99},
        // The second request of a frame waits for the next frame's collection.
        {"two wholes a frame: the second is refused", 0, 2, 10, false, true, -1, 100, 100, 100},
        {"garbage piling up slowly: a collection every tenth frame", 0, 1, 1, false, true, -1, 100, 100, 9},
        {"a full budget kept live, asked every frame", 10, 1, 1, true, true, -1, 190, 0, 190},
        {"a budget filled and kept", 0, 1, 5, true, true, -1, 100, 2, 98},
        {"a full budget asked for with no script run: nothing can have been dropped", 10, 1, 1, true, false, -1, 190, 0,
         1},
        {"a level refused for 50 frames drops everything: its successor's three are made at once", 10, 3, 3, true, true,
         50, 51, 3, 51},
    };
    for (const Case& test : cases) {
        Heap heap;
        heap.live = test.startLive;
        CollectionBeforeRefusal collector([&heap] { heap.garbage = 0; }, [&heap] { return heap.frame; },
                                          [&heap] { return heap.scriptRuns; });
        int grants = 0;
        for (int frame = 0; frame < test.frames; ++frame) {
            heap.frame = static_cast<uint64>(frame);
            heap.scriptRuns += test.script ? 1 : 0;
            if (!test.keeps || frame == test.dropFrame) {
                heap.garbage += heap.live;
                heap.live = frame == test.dropFrame ? 0 : test.startLive;
            }
            for (int request = 0; request < test.requestsPerFrame; ++request) {
                const bool granted = collector.attempt([&heap, &test] {
                    if (heap.live + heap.garbage + test.bytes > Heap::limit) {
                        return false;
                    }
                    heap.live += test.bytes;
                    return true;
                });
                grants += granted ? 1 : 0;
            }
        }
        EXPECT_EQ(test.grants, grants) << test.name;
        EXPECT_EQ(test.collections, collector.getCollectionCount()) << test.name;
    }
}
