#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <gtest/gtest.h>

using com::tessarine::service::js::CollectionBeforeRefusal;

namespace {

// A budget of 10 bytes, some held by live objects and some by garbage, which a collection gives back.
struct Heap {
    uint64 live = 0;
    uint64 garbage = 0;
    uint64 frame = 0;
    static const uint64 limit = 10;
};

} // namespace

// Games asking each frame: a collection is forced only before a refusal, at most once a frame, and ever more seldom
// while it gives nothing back.
TEST(CollectionBeforeRefusalTest, CollectsBeforeARefusalAtMostOnceAFrameAndBacksOffWhileItFreesNothing) {
    const struct Case {
        const char* name;
        uint64 startLive;
        int requestsPerFrame;
        uint64 bytes;
        bool keeps; // the game keeps what it was granted; else drops it by the next frame
        int frames;
        int grants;
        uint64 collections;
    } cases[] = {
        {"the whole budget made and dropped a frame", 0, 1, 10, false, 100, 100, 99},
        {"two halves made and dropped a frame", 0, 2, 5, false, 100, 200, 99},
        // The first frame's collection finds nothing (the second request), and the next waits a frame.
        {"two wholes a frame: the second is refused", 0, 2, 10, false, 100, 99, 99},
        {"garbage piling up slowly: a collection every tenth frame", 0, 1, 1, false, 100, 100, 9},
        // Frames 0, 2, 6, 14, 30, 62 and 126 collect: waits of 2, 4, 8 ... frames, up to 64.
        {"a full budget kept live, asked every frame", 10, 1, 1, true, 190, 0, 7},
        {"a budget filled and kept", 0, 1, 5, true, 100, 2, 6},
    };
    for (const Case& test : cases) {
        Heap heap;
        heap.live = test.startLive;
        CollectionBeforeRefusal collector([&heap] { heap.garbage = 0; }, [&heap] { return heap.frame; },
                                          [&heap] { return heap.live + heap.garbage; });
        int grants = 0;
        for (int frame = 0; frame < test.frames; ++frame) {
            heap.frame = static_cast<uint64>(frame);
            if (!test.keeps) {
                heap.garbage += heap.live;
                heap.live = test.startLive;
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
